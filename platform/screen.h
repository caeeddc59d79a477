#pragma once
// The PC screen as the programs leave it: palette indices for every pixel and
// a shadow text grid that remembers what was written in each text cell.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ScreenMode {
  text,  // 80 x 25 cells of 8 x 16, drawn into 640 x 400 pixels
  plot,  // 640 x 480, 30 rows of 8 x 16 cells
  view,  // 640 x 350, 43 rows of 8 x 8 cells
};

struct ModeGeometry {
  int width;
  int height;
  int cellWidth;
  int cellHeight;
  int columns;
  int rows;
};

const ModeGeometry& geometryOf(ScreenMode mode);

// The standard PC palette, 0 black to 15 white, as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> paletteRgb;

// The colours of the palette by name.
namespace colour {
inline constexpr int black = 0;
inline constexpr int blue = 1;
inline constexpr int green = 2;
inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int magenta = 5;
inline constexpr int brown = 6;
inline constexpr int lightGrey = 7;
inline constexpr int darkGrey = 8;
inline constexpr int lightBlue = 9;
inline constexpr int lightGreen = 10;
inline constexpr int lightCyan = 11;
inline constexpr int lightRed = 12;
inline constexpr int lightMagenta = 13;
inline constexpr int yellow = 14;
inline constexpr int white = 15;
}  // namespace colour

// Read back from outside the screen: a value that is none of 0 to 15.
inline constexpr int noColour = -1;

// A rectangle of screen pixels, both corners included.
struct PixelArea {
  int x1, y1, x2, y2;
};

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
};

struct Screen {
  ScreenMode mode = ScreenMode::text;
  ModeGeometry geometry{};
  std::vector<std::uint8_t> pixels;  // width x height palette indices, row by row
  std::vector<Cell> cells;           // columns x rows, row by row
  std::uint64_t version = 0;         // advances whenever the screen changes

  // Pixel (x, y) from (0, 0) at the top left, or noColour outside the screen.
  int pixel(int x, int y) const;
  // Cell (row, column), both counted from 1.
  const Cell& cell(int row, int column) const;
  // The characters of a text row, trailing blanks removed.
  std::string rowText(int row) const;
};

}  // namespace platform
