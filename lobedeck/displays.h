#pragma once
// The two displays that the main menu opens: the polar plot of the pattern
// (key 2) and the structure view with its currents (key 3). Each returns to
// the menu, which redraws itself.

#include <string>

#include "lobedeck/config.h"
#include "nec/pattern.h"
#include "platform/console.h"

namespace lobedeck {

void showPlot2D(platform::Console& console, const Config& config, nec::PatternTable& table);

// `traceSelector` is the pattern row drawn over the structure.
void showStructureView(platform::Console& console, const std::string& fileName,
                       const nec::PatternTable& table, int traceSelector);

}  // namespace lobedeck
