#pragma once
// Pictures as the window tests meet them: window captures as `xwd` writes
// them, and screens as `replay --png` writes them.

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row

  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// Reads an XWD file of 24 or 32 bits per pixel with 8-bit colour masks;
// throws std::runtime_error for anything else.
Image readXwd(const std::string& path);

// Reads a PNG file of any kind libpng knows; throws std::runtime_error when
// it cannot.
Image readPng(const std::string& path);

}  // namespace e2e
