#pragma once
// The post-processor program: start-up, the main menu and the end.

#include <string_view>

#include "platform/console.h"

namespace lobedeck {

// Runs the program on `console` with the NEC output file named by the
// command tail; returns the exit status (0 after Q, 1 after a failure report).
int runLobedeck(platform::Console& console, std::string_view commandTail);

}  // namespace lobedeck
