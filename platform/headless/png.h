#pragma once
// Pictures as PNG bytes, made in memory. libpng's own reports never reach
// standard error: a picture that cannot be made is nothing, and the caller
// says what failed.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace platform::headless {

struct PngPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool grey = false;               // one byte a pixel, else red, green and blue
  std::uint32_t dotsPerMetre = 0;  // the resolution, or 0 to say none
  // Fills the bytes of row `y`, top row 0.
  std::function<void(std::uint32_t y, std::span<std::uint8_t> row)> fillRow;
};

std::optional<std::string> encodePng(const PngPicture& picture);

}  // namespace platform::headless
