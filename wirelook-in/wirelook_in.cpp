#include "wirelook-in/wirelook_in.h"

#include "viewer3d/standalone.h"
#include "wirelook-in/cards.h"

namespace wirelook_in {

namespace {

constexpr std::string_view usageLine = "Usage: wirelook FILE, where FILE is NEC input file";

constexpr viewer3d::StandAloneProgram deckViewer{viewerSetup, usageLine, readCardFile};

}  // namespace

int runWirelookIn(platform::Console& console, std::string_view commandTail) {
  return viewer3d::runStandAloneViewer(console, commandTail, deckViewer);
}

}  // namespace wirelook_in
