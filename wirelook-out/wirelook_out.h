#pragma once
// The listing viewer: the segments and currents of a NEC output listing in
// the three-dimensional viewer, until Esc ends the program.

#include <string_view>

#include "platform/console.h"
#include "viewer3d/setup.h"

namespace wirelook_out {

// The colours of the current levels 0 to 10: levels 0 and 1 both black.
inline constexpr viewer3d::LevelColours currentColours{
    platform::colour::black,      platform::colour::black,     platform::colour::magenta,
    platform::colour::blue,       platform::colour::lightBlue, platform::colour::green,
    platform::colour::lightGreen, platform::colour::cyan,      platform::colour::lightCyan,
    platform::colour::red,        platform::colour::lightRed};

inline constexpr viewer3d::ViewerSetup viewerSetup{
    .pictureArea = {10, 10, 450, 290},
    .start = {.phi = 320, .theta = 60},
    .sceneFactor = 1.1f,
    .zoomOutSteps = 0,
    .windowBeforePanel = false,
    .currentColours = &currentColours,
    .leftArrowTurn = -10,
    .selectionKeys = "  +/- KEY",
    .dataRows = viewer3d::segmentRows,
};

// Runs the program on `console` with the NEC output file named by the
// command tail; returns the exit status (0 after Esc, 1 after a failure report).
int runWirelookOut(platform::Console& console, std::string_view commandTail);

}  // namespace wirelook_out
