#pragma once
// The screen as a PNG picture: in its own pixels and the standard palette,
// 8-bit RGB, the one drawing of replay --png, PrintScreen and a saved plot.

#include <string>

#include "platform/screen.h"

namespace platform {

// The bytes of the PNG file; empty when the picture cannot be made.
std::string pngOf(const Screen& screen);

}  // namespace platform
