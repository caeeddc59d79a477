// Compares a capture of the demo's window with the headless drawing of the
// same keys: every screen pixel, sampled at the centre of its rectangle in
// the 4:3 picture, must show its palette colour exactly, and the bars
// around the picture must be black.
//
// window-check CAPTURE.xwd KEYS COMMAND-TAIL
// Exit status 0 when they match, 1 when they differ, 2 when it cannot tell.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/sdl/picture.h"
#include "tests/sdl/window_demo.h"
#include "tests/sdl/xwd.h"

namespace {

using platform::sdl::Capture;
using platform::sdl::PictureArea;

struct Differences {
  long count = 0;
  std::string first;
};

void note(Differences& d, const char* what, int x, int y, std::uint32_t seen,
          std::uint32_t wanted) {
  if (d.count++ > 0) return;
  char text[120];
  std::snprintf(text, sizeof text, "%s (%d, %d): window #%06X, wanted #%06X", what, x, y, seen,
                wanted);
  d.first = text;
}

platform::Screen drawHeadless(const std::vector<platform::Key>& keys, std::string_view tail) {
  platform::headless::ScriptedKeys frontEnd(keys);
  platform::PrinterPort printer("/dev/null");
  platform::Console console(frontEnd, printer);
  try {
    platform::sdl::runWindowDemo(console, tail);
  } catch (const platform::SessionEnded&) {
  }
  return console.screen();
}

// Capture pixel under the centre of screen pixel `i` of `count`, along one
// axis of the picture.
int centre(int start, int length, int i, int count) {
  return start + (2 * i + 1) * length / (2 * count);
}

void comparePicture(const Capture& capture, const platform::Screen& screen, PictureArea area,
                    Differences& d) {
  const int width = screen.geometry.width;
  const int height = screen.geometry.height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int cx = centre(area.x, area.width, x, width);
      const int cy = centre(area.y, area.height, y, height);
      const std::uint32_t wanted =
          platform::paletteRgb[static_cast<std::size_t>(screen.pixel(x, y))];
      if (capture.at(cx, cy) != wanted) note(d, "screen pixel", x, y, capture.at(cx, cy), wanted);
    }
  }
}

void compareBars(const Capture& capture, PictureArea area, Differences& d) {
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const bool inside =
          x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      if (!inside && capture.at(x, y) != 0) note(d, "bar pixel", x, y, capture.at(x, y), 0);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: window-check CAPTURE.xwd KEYS COMMAND-TAIL\n");
    return 2;
  }
  const std::optional<std::vector<platform::Key>> keys =
      platform::headless::parseKeyScript(argv[2]);
  if (!keys) {
    std::fprintf(stderr, "window-check: bad key script %s\n", argv[2]);
    return 2;
  }
  try {
    const Capture capture = platform::sdl::readXwd(argv[1]);
    const platform::Screen screen = drawHeadless(*keys, argv[3]);
    const PictureArea area = platform::sdl::pictureArea(capture.width, capture.height);
    Differences d;
    comparePicture(capture, screen, area, d);
    compareBars(capture, area, d);
    if (d.count > 0) {
      std::printf("%ld pixels differ in a %d x %d capture; first: %s\n", d.count, capture.width,
                  capture.height, d.first.c_str());
      return 1;
    }
    std::printf("%d x %d screen matches the %d x %d capture\n", screen.geometry.width,
                screen.geometry.height, capture.width, capture.height);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window-check: %s\n", e.what());
    return 2;
  }
}
