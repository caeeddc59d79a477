#pragma once
// A small program for the window test: a known picture that every key
// redraws, with the keys so far listed on it.

#include <string_view>

#include "platform/console.h"

namespace platform::sdl {

// Starts in the plot mode; a character key redraws in the plot mode, an
// extended key in the view mode, so the window also shows a screen of 350
// lines. Runs until the session ends.
int runWindowDemo(Console& console, std::string_view commandTail);

}  // namespace platform::sdl
