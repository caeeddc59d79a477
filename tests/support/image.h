#pragma once
// Pictures in PNG files: read as 8-bit RGB, and screens compared with the
// golden pictures of tests/fixtures/goldens/ (tests/fixtures/README.md says
// how to draw one again).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace support {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row

  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// A PNG file of any kind libpng knows, as RGB (a grey one as three equal
// channels); none when it cannot be read.
std::optional<Image> readPng(const std::filesystem::path& path);

// The screen in its own pixels and the standard palette, as replay --png
// writes it.
Image imageOf(const platform::Screen& screen);

// Empty when `screen` is the golden picture NAME.png pixel for pixel; else
// how many pixels differ, and the screen is written as NAME-ACTUAL.png into
// the tests' folder of the build, to be looked at (and, for an intended
// change, copied over the golden).
std::string goldenDifference(const platform::Screen& screen, std::string_view name);

}  // namespace support
