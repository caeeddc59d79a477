/*
 * Holds the fixed geometry of each screen mode and the 16-colour palette, and reads pixels, cells
 * and row text back from a Screen's flat, row-by-row vectors.
 */
#include "platform/screen.h"

#include <array>

namespace platform {

namespace {
constexpr ModeGeometry textGeometry{640, 400, 8, 16, 80, 25};
constexpr ModeGeometry plotGeometry{640, 480, 8, 16, 80, 30};
constexpr ModeGeometry viewGeometry{640, 350, 8, 8, 80, 43};
}  // namespace

const ModeGeometry& geometryOf(ScreenMode mode) {
  // Text mode, and any value outside the enum, gets textGeometry.
  switch (mode) {
    case ScreenMode::plot:
      return plotGeometry;
    case ScreenMode::view:
      return viewGeometry;
    case ScreenMode::text:
      break;
  }
  return textGeometry;
}

const std::array<std::uint32_t, 16> paletteRgb{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

int Screen::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= geometry.width || y >= geometry.height) return noColour;
  // Row by row: pixel (3, 2) of a 640-wide screen is at index 2 * 640 + 3 = 1283.
  return pixels[static_cast<std::size_t>(y * geometry.width + x)];
}

const Cell& Screen::cell(int row, int column) const {
  // Nothing is checked: row must lie in 1..rows and column in 1..columns. With 80 columns, cell
  // (2, 1) is at index 80.
  return cells[static_cast<std::size_t>((row - 1) * geometry.columns + (column - 1))];
}

std::string Screen::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= geometry.columns; ++column) {
    text += static_cast<char>(cell(row, column).character);
  }
  // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
  // erased and the text is empty.
  return text.erase(text.find_last_not_of(' ') + 1);
}

}  // namespace platform
