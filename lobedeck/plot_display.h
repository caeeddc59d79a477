#pragma once
// The two-dimensional display of the pattern: the polar diagram with the
// traces that "config.dat" names, the result block and the legend; P prints
// the screen, any other key leaves.

#include "lobedeck/config.h"
#include "nec/pattern.h"
#include "platform/console.h"

namespace lobedeck {

// Reloads "config.dat" into `config`, recomputes the table's statistics and
// runs the display until a key other than P or p; returns in the text mode.
void showPlot2D(platform::Console& console, Config& config, nec::PatternTable& table);

// "Vertical" in colour 14 on row 28 and "Horizontal" in colour 15 on row 29,
// the colours of the two curves, whatever is drawn.
void writePlotLegend(platform::Console& console);

}  // namespace lobedeck
