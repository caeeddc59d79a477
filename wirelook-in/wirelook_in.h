#pragma once
// The deck viewer: the "GW" wires of a NEC input deck in the
// three-dimensional viewer, before NEC is run, until Esc ends the program.

#include <string_view>

#include "platform/console.h"

namespace wirelook_in {

// Runs the program on `console` with the NEC input file named by the command
// tail; returns the exit status (0 after Esc, 1 after a failure report).
int runWirelookIn(platform::Console& console, std::string_view commandTail);

}  // namespace wirelook_in
