#pragma once
// Screens read back: texts of the shadow grid, pixels of a colour in an
// area, and the first difference between two screens.

#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace support {

// `length` characters of a text row from `column`.
std::string textAt(const platform::Screen& screen, int row, int column, int length);

// The rows of the shadow grid, trailing blanks removed.
std::vector<std::string> rowsOf(const platform::Screen& screen);

// Pixels of `colour` within `area`; the pixels of `area`, row by row.
int countColour(const platform::Screen& screen, int colour, const platform::PixelArea& area);
std::vector<int> pixelsOf(const platform::Screen& screen, const platform::PixelArea& area);

// Nothing written or drawn: every cell blank, every pixel black.
bool blank(const platform::Screen& screen);

// Empty when both screens hold the same pixels in the pixel rows `top` to
// `bottom` (all of them by default), else the first pixel that differs and
// how many do.
std::string pixelDifference(const platform::Screen& actual, const platform::Screen& expected,
                            int top = 0, std::optional<int> bottom = std::nullopt);

// Empty when both screens are the same, mode, text and pixels; else the
// first difference.
std::string screenDifference(const platform::Screen& actual, const platform::Screen& expected);

}  // namespace support
