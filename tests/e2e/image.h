#pragma once
// Window captures as `xwd` writes them: true-colour ZPixmap images.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::sdl {

struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row

  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// Reads an XWD file of 24 or 32 bits per pixel with 8-bit colour masks;
// throws std::runtime_error for anything else.
Capture readXwd(const std::string& path);

}  // namespace platform::sdl
