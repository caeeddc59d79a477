#pragma once
// Pictures as PNG bytes, made in memory with libpng: the screen as the
// front ends draw it (the window's PrintScreen, replay's --png) and the
// printer's page of escp2png. libpng's own reports never reach standard
// error: a picture that cannot be made is nothing, and the caller says what
// failed. The page draws its pictures with the browser's encoder instead.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/screen.h"

namespace platform {

struct PngPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool grey = false;               // one byte a pixel, else red, green and blue
  std::uint32_t dotsPerMetre = 0;  // the resolution, or 0 to say none
  // Fills the bytes of row `y`, top row 0.
  std::function<void(std::uint32_t y, std::span<std::uint8_t> row)> fillRow;
};

std::optional<std::string> encodePng(const PngPicture& picture);

// The screen as PNG bytes, in its own pixels; nothing when they cannot be made.
std::optional<std::string> pngOf(const Screen& screen);

// The screen as a PNG file of its own size, replacing the file `path` as
// FileWriter does; false when it cannot be written.
bool writePng(const Screen& screen, const std::string& path);

}  // namespace platform
