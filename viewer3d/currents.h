#pragma once
// Currents and pattern over the structure: the level of a segment's current,
// the legend, the current line of the highlighted segment and the radiation
// pattern drawn as a wire frame around the structure.

#include <vector>

#include "nec/pattern.h"
#include "nec/structure.h"
#include "platform/console.h"
#include "viewer3d/frame.h"
#include "viewer3d/setup.h"

namespace viewer3d {

// The level of the top colour of the current scale.
inline constexpr int topCurrentLevel = 10;

// The whole part of currentAmps * 10000 / currentScale (each level spans a
// tenth of currentScale milliamperes), at most 10. A negative magnitude or a
// quotient that is not a number gives 0.
int currentLevel(float currentAmps, float currentScale);

// Rows 19 to 10 at column 58: the lowest current of levels 1 to 10 in their
// colours; the text colour is white again afterwards.
void writeCurrentLegend(platform::Console& console, const LevelColours& colours,
                        float currentScale);

// The current line's middle text: " mA " when the viewer opens, " milliamps
// at " for every later writing.
enum class CurrentLineForm { opening, later };

// Row 41 from column 10, written over what stands there without clearing it:
// the current in milliamperes and its phase, or "current: not a number".
void writeCurrentLine(platform::Console& console, const nec::WireSegment& segment,
                      CurrentLineForm form);

// The largest current of the list in amperes, 0 when none is above 0; the
// currents that are not numbers do not count.
float largestCurrent(const nec::WireList& wires);

// Whether a segment's current is not a number: NEC's solution failed.
bool solutionFailed(const nec::WireList& wires);

// One pass of the overlay: the table indices it joins, in order.
using OverlayPass = std::vector<int>;

// The passes of the overlay over the pattern table. None when the pattern
// has no usable theta step (a step of 0, a span/step that is not a positive
// number, or a step too small ever to move the next pass on). No index lies
// beyond the table: a pass ends at its last index.
std::vector<OverlayPass> overlayPasses(const nec::PatternTable& table);

// Pattern point `index` in space: 150 times the value of `row`, in the
// direction of the point's theta and phi.
SpacePoint patternPoint(const nec::PatternTable& table, int row, int index);

// The overlay of the row of `trace` in `colour`, each point at 40 times its
// projection. A trace that names no row of the table is "Subscript out of
// range".
void drawPatternOverlay(platform::Console& console, const ViewState& state,
                        const nec::PatternTable& table, nec::Trace trace, int colour);

}  // namespace viewer3d
