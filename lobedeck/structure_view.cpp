#include "lobedeck/structure_view.h"

#include "lobedeck/plot.h"
#include "lobedeck/result_block.h"
#include "platform/failure.h"
#include "viewer3d/viewer.h"

namespace lobedeck {

viewer3d::Scene structureScene(const nec::WireList& wires, const nec::PatternTable& pattern,
                               nec::Trace trace) {
  return {structureViewSetup, wires, &pattern, trace, traceColour(trace), writeResultBlock};
}

void showStructureView(platform::Console& console, const platform::TextSource& listing,
                       const nec::PatternTable& pattern, nec::Trace trace) {
  const platform::Routine routine{"showStructureView"};
  console.setMode(platform::ScreenMode::view);
  const nec::WireList wires = nec::readStructure(listing, nec::structureViewReading);
  const viewer3d::Scene scene = structureScene(wires, pattern, trace);
  viewer3d::ViewState state = viewer3d::openView(console, scene);
  viewer3d::runKeyLoop(console, scene, state);
  // Selecting the text mode clears the screen for the menu.
  console.setMode(platform::ScreenMode::text);
}

}  // namespace lobedeck
