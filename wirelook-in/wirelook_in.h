#pragma once
// The deck viewer: the wires of a NEC input deck in the three-dimensional
// viewer, before NEC is run, until Esc ends the program: the "GW" cards as
// they are written, or the segments that the deck's geometry cards build, E
// switching between the two; and the deck written again with its geometry as
// plain "GW" cards.

#include <ostream>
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

// The segments that the deck builds: the view of the cards, its rows those
// of a listing's segments, where the card rows stand.
inline constexpr viewer3d::ViewerSetup expandedSetup = [] {
  viewer3d::ViewerSetup setup = viewerSetup;
  setup.dataRows = {cardRows.headingRow, viewer3d::segmentRows.heading, false};
  return setup;
}();

// Runs the program on `console` with the NEC input file named by the command
// tail, in the view of the cards as written, or of the segments they build
// when the tail begins with the word "--expanded"; returns the exit status (0
// after Esc, 1 after a failure report).
int runWirelookIn(platform::Console& console, std::string_view commandTail);

// Writes the NEC input file named by the command tail to `out` with its
// geometry as "GW" cards (nec::writeFlatDeck); a failure goes to `errors` as
// its report in English. Returns the exit status: 0, or 1 after a failure.
int flattenDeck(std::string_view commandTail, std::ostream& out, std::ostream& errors);

}  // namespace wirelook_in
