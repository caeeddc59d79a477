#pragma once
// The deck viewer: the "GW" wires of a NEC input deck in the
// three-dimensional viewer, before NEC is run, until Esc ends the program.

#include <string_view>

#include "platform/console.h"
#include "viewer3d/setup.h"

namespace wirelook_in {

// The rows of the highlighted card: its tag, NEC's segment count and its ends.
inline constexpr viewer3d::DataRows cardRows{
    40, "CARD TAG SEGS    X1       Y1       Z1       X2       Y2       Z2      RAD   ", true};

// No currents here, so the picture takes the legend's place.
inline constexpr viewer3d::ViewerSetup viewerSetup{
    .pictureArea = {10, 10, 530, 290},
    .start = {.phi = 320, .theta = 60, .highlightColour = platform::colour::lightRed},
    .sceneFactor = 1.1f,
    .zoomOutSteps = 0,
    .windowBeforePanel = true,
    .currentColours = nullptr,
    .leftArrowTurn = -10,
    .selectionKeys = "  +/-,n",
    .dataRows = cardRows,
};

// Runs the program on `console` with the NEC input file named by the command
// tail; returns the exit status (0 after Esc, 1 after a failure report).
int runWirelookIn(platform::Console& console, std::string_view commandTail);

}  // namespace wirelook_in
