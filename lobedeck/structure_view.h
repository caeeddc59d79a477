#pragma once
// The structure view of key 3: the wires of the listing coloured by their
// current, with the vertical pattern and the result block drawn over them.

#include "nec/pattern.h"
#include "nec/structure.h"
#include "platform/console.h"
#include "viewer3d/setup.h"

namespace lobedeck {

// The colours of the current levels 0 to 10.
inline constexpr viewer3d::LevelColours currentColours{
    platform::colour::black,        platform::colour::lightCyan, platform::colour::cyan,
    platform::colour::lightBlue,    platform::colour::blue,      platform::colour::lightGrey,
    platform::colour::darkGrey,     platform::colour::brown,     platform::colour::magenta,
    platform::colour::lightMagenta, platform::colour::lightRed};

inline constexpr viewer3d::ViewerSetup structureViewSetup{
    .pictureArea = {10, 10, 450, 290},
    .start = {.phi = 70, .theta = 30},
    .sceneFactor = 1.1f,
    .zoomOutSteps = 4,
    .windowBeforePanel = false,
    .currentColours = &currentColours,
    .leftArrowTurn = 10,
    .selectionKeys = "  +/- KEY",
    .dataRows = viewer3d::segmentRows,
};

// The view of `wires` with `trace` of `pattern` drawn over them, and the
// result block.
viewer3d::Scene structureScene(const nec::WireList& wires, const nec::PatternTable& pattern,
                               nec::Trace trace);

// The structure view of the listing `listing` (a file, or one frequency of
// it), read as nec::structureViewReading says, until Esc; back in the text
// mode, cleared.
void showStructureView(platform::Console& console, const platform::TextSource& listing,
                       const nec::PatternTable& pattern, nec::Trace trace);

}  // namespace lobedeck
