#include "tests/sdl/window_demo.h"

#include <cmath>
#include <numbers>
#include <string>

namespace platform::sdl {

namespace {

// Lines in all fifteen colours at many slopes, a circle, a border, text in
// several colours and a field of one-pixel squares that any smoothing or
// off-by-one sampling would spoil.
void drawPicture(Console& console, ScreenMode mode, std::string_view commandTail) {
  console.setMode(mode);
  const auto width = static_cast<double>(console.screen().geometry.width);
  const auto height = static_cast<double>(console.screen().geometry.height);
  for (int colour = 1; colour <= 15; ++colour) {
    const double x = colour * 40.0;
    console.drawLine({x, 0}, {width - 1 - x, height - 1}, colour);
    console.drawLine({0, x / 2}, {width - 1, height - 1 - x / 2}, 16 - colour);
  }
  console.drawLine({0, 0}, {width - 1, 0}, 15);
  console.drawLine({width - 1, 0}, {width - 1, height - 1}, 15);
  console.drawLine({width - 1, height - 1}, {0, height - 1}, 15);
  console.drawLine({0, height - 1}, {0, 0}, 15);
  console.drawCircle({width / 2, height / 2}, 100, 14);
  for (int y = 20; y < 52; ++y) {
    for (int x = 480; x < 560; ++x) {
      console.drawPoint({static_cast<double>(x), static_cast<double>(y)}, (x + y) % 2 ? 12 : 9);
    }
  }
  console.locate(2, 3);
  console.setColours(11, 1);
  console.write("window demo: ");
  console.write(commandTail);
  console.locate(3, 3);
  console.setColours(14, 4);
  console.write("keys:");
}

// A key as the list shows it: its character or "E" and its scan code.
std::string describe(Key key) {
  if (key.kind == Key::Kind::extended) return "E" + std::to_string(key.code);
  return std::string(1, static_cast<char>(key.code)) + std::to_string(key.code);
}

// A ray from the centre whose direction and colour follow the key's code.
void drawRay(Console& console, Key key) {
  const double width = console.screen().geometry.width;
  const double height = console.screen().geometry.height;
  const double angle = key.code * std::numbers::pi / 64;
  const Point centre{width / 2, height / 2};
  console.drawLine(centre, {centre.x + 150 * std::cos(angle), centre.y - 150 * std::sin(angle)},
                   1 + key.code % 15);
}

}  // namespace

int runWindowDemo(Console& console, std::string_view commandTail) {
  drawPicture(console, ScreenMode::plot, commandTail);
  std::string keys;
  for (;;) {
    const Key key = console.waitKey();
    keys += ' ' + describe(key);
    drawPicture(console, key.kind == Key::Kind::extended ? ScreenMode::view : ScreenMode::plot,
                commandTail);
    console.write(keys);
    drawRay(console, key);
  }
}

}  // namespace platform::sdl
