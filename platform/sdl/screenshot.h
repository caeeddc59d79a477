#pragma once
// PrintScreen: the screen kept as a PNG file in the current folder.

#include <string>
#include <string_view>

#include "platform/screen.h"

namespace platform::sdl {

// Writes the screen in its own pixels, as replay's --png does, to
// PROGRAM-NNN.png in the current folder: the first free number from 001
// (more digits after 999), never a name that something holds. The file is
// whole under its name or not there at all, whatever ends the program.
// Returns the line for standard error: "saved PROGRAM-NNN.png", or "cannot
// save ..." and why.
std::string saveScreen(const Screen& screen, std::string_view program);

}  // namespace platform::sdl
