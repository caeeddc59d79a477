// Compares a capture of a program's window with the screen that the headless
// front end drew for the same keys: every screen pixel, sampled at the centre
// of its rectangle in the 4:3 picture, must show its colour exactly, and the
// bars around the picture must be black.
//
// window-check CAPTURE.xwd SCREEN.png
// Exit status 0 when they match, 1 when they differ, 2 when it cannot tell.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/sdl/picture.h"
#include "tests/e2e/image.h"

namespace {

using e2e::Image;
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

// Capture pixel under the centre of screen pixel `i` of `count`, along one
// axis of the picture.
int centre(int start, int length, int i, int count) {
  return start + (2 * i + 1) * length / (2 * count);
}

void comparePicture(const Image& capture, const Image& screen, PictureArea area, Differences& d) {
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const int cx = centre(area.x, area.width, x, screen.width);
      const int cy = centre(area.y, area.height, y, screen.height);
      if (capture.at(cx, cy) != screen.at(x, y)) {
        note(d, "screen pixel", x, y, capture.at(cx, cy), screen.at(x, y));
      }
    }
  }
}

void compareBars(const Image& capture, PictureArea area, Differences& d) {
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: window-check CAPTURE.xwd SCREEN.png\n");
    return 2;
  }
  try {
    const Image capture = e2e::readXwd(argv[1]);
    const Image screen = e2e::readPng(argv[2]);
    const PictureArea area = platform::sdl::pictureArea(capture.width, capture.height);
    // A picture smaller than the screen cannot show every pixel.
    if (area.width < screen.width || area.height < screen.height) {
      std::printf("a %d x %d capture is too small for a %d x %d screen\n", capture.width,
                  capture.height, screen.width, screen.height);
      return 1;
    }
    Differences d;
    comparePicture(capture, screen, area, d);
    compareBars(capture, area, d);
    if (d.count > 0) {
      std::printf("%ld pixels differ in a %d x %d capture; first: %s\n", d.count, capture.width,
                  capture.height, d.first.c_str());
      return 1;
    }
    std::printf("%d x %d screen matches the %d x %d capture\n", screen.width, screen.height,
                capture.width, capture.height);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window-check: %s\n", e.what());
    return 2;
  }
}
