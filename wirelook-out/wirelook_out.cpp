#include "wirelook-out/wirelook_out.h"

#include <string>

#include "nec/structure.h"
#include "viewer3d/setup.h"
#include "viewer3d/standalone.h"

namespace wirelook_out {

namespace {

// Ten times lobedeck's room; the currents are looked for right after the
// segmentation table, since a listing need not echo an "EX" card between.
nec::WireList readListing(const std::string& fileName) {
  return nec::readStructure(fileName, {.capacity = 10000, .skipToExcitation = false});
}

}  // namespace

int runWirelookOut(platform::Console& console, std::string_view commandTail) {
  return viewer3d::runStandAloneViewer(console, commandTail, viewer3d::wirelookOutSetup,
                                       readListing);
}

}  // namespace wirelook_out
