#pragma once
// The listing viewer: the segments and currents of a NEC output listing in
// the three-dimensional viewer, until Esc ends the program.

#include <string_view>

#include "platform/console.h"

namespace wirelook_out {

// Runs the program on `console` with the NEC output file named by the
// command tail; returns the exit status (0 after Esc, 1 after a failure report).
int runWirelookOut(platform::Console& console, std::string_view commandTail);

}  // namespace wirelook_out
