/*
 * Reads a platform::Screen back for assertions. It takes text from character cells by row and
 * column, takes pixel values from an inclusive rectangle, and tells whether anything was written
 * or drawn. The two difference functions return an empty string on a match and otherwise a
 * message. screenDifference checks the mode first, then each text row, then the pixels.
 */
#include "tests/support/screen.h"

#include <algorithm>
#include <sstream>

namespace support {

std::string textAt(const platform::Screen& screen, int row, int column, int length) {
  std::string text;
  // Takes the cells column to column + length - 1, narrowing each cell's character to char.
  for (int c = column; c < column + length; ++c) {
    text += static_cast<char>(screen.cell(row, c).character);
  }
  return text;
}

std::vector<std::string> rowsOf(const platform::Screen& screen) {
  std::vector<std::string> rows;
  // Text rows are numbered from 1 up to geometry.rows.
  for (int row = 1; row <= screen.geometry.rows; ++row) rows.push_back(screen.rowText(row));
  return rows;
}

int countColour(const platform::Screen& screen, int colour, const platform::PixelArea& area) {
  int count = 0;
  // Both bounds are inclusive, so an area {10, 40, 450, 290} covers 441 by 251 pixels.
  for (int y = area.y1; y <= area.y2; ++y) {
    // The bool comparison adds 1 for each pixel of the colour.
    for (int x = area.x1; x <= area.x2; ++x) count += screen.pixel(x, y) == colour;
  }
  return count;
}

std::vector<int> pixelsOf(const platform::Screen& screen, const platform::PixelArea& area) {
  std::vector<int> pixels;
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) pixels.push_back(screen.pixel(x, y));
  }
  return pixels;
}

bool blank(const platform::Screen& screen) {
  const std::vector<std::string> rows = rowsOf(screen);
  // Empty text alone is not enough, because a picture without text must make this false. Every
  // pixel must also be 0.
  return std::ranges::all_of(rows, [](const std::string& row) { return row.empty(); }) &&
         std::ranges::all_of(screen.pixels, [](std::uint8_t p) { return p == 0; });
}

std::string pixelDifference(const platform::Screen& actual, const platform::Screen& expected,
                            int top, std::optional<int> bottom) {
  // Both loops below use actual's geometry for both screens, so they run only once the sizes
  // agree.
  if (actual.geometry.width != expected.geometry.width ||
      actual.geometry.height != expected.geometry.height) {
    return "the screens differ in size";
  }
  int differing = 0;
  std::ostringstream first;
  // Rows run from top to bottom inclusive, with bottom defaulting to the last pixel row, height -
  // 1.
  for (int y = top; y <= bottom.value_or(actual.geometry.height - 1); ++y) {
    for (int x = 0; x < actual.geometry.width; ++x) {
      if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
      // Every differing pixel is counted, but only the first is described. Three differences give
      // "pixel (x, y) is a, expected b; 3 pixels differ".
      if (differing++ == 0) {
        first << "pixel (" << x << ", " << y << ") is " << actual.pixel(x, y) << ", expected "
              << expected.pixel(x, y);
      }
    }
  }
  if (differing == 0) return {};
  return first.str() + "; " + std::to_string(differing) + " pixels differ";
}

std::string screenDifference(const platform::Screen& actual, const platform::Screen& expected) {
  // Reports only the first kind of difference: pixels are compared only once the mode and every
  // text row agree.
  if (actual.mode != expected.mode) return "another mode";
  for (int row = 1; row <= actual.geometry.rows; ++row) {
    if (actual.rowText(row) != expected.rowText(row)) {
      return "row " + std::to_string(row) + ": \"" + actual.rowText(row) + "\", not \"" +
             expected.rowText(row) + "\"";
    }
  }
  return pixelDifference(actual, expected);
}

}  // namespace support
