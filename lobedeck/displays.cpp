#include "lobedeck/displays.h"

namespace lobedeck {

// Until the displays are built, keys 2 and 3 come straight back to the menu.

void showPlot2D(platform::Console&, const Config&, nec::PatternTable&) {}

void showStructureView(platform::Console&, const std::string&, const nec::PatternTable&, int) {}

}  // namespace lobedeck
