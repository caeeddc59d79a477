#include "wirelook-in/wirelook_in.h"

#include "viewer3d/setup.h"
#include "viewer3d/standalone.h"
#include "wirelook-in/cards.h"

namespace wirelook_in {

int runWirelookIn(platform::Console& console, std::string_view commandTail) {
  return viewer3d::runStandAloneViewer(console, commandTail, viewer3d::wirelookInSetup,
                                       readCardFile);
}

}  // namespace wirelook_in
