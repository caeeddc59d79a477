#include "wirelook-out/wirelook_out.h"

#include <string>

#include "nec/structure.h"
#include "viewer3d/standalone.h"

namespace wirelook_out {

namespace {

// The deck viewer's usage line, which the listing viewer has always shown too.
constexpr std::string_view usageLine = "Usage: wirelook FILE, where FILE is NEC input file";

nec::WireList readListing(const platform::TextSource& listing, nec::FrequencyIndex* frequencies) {
  return nec::readStructure(listing, nec::listingViewerReading, nec::classicLayout, frequencies);
}

constexpr viewer3d::FileView listingView{viewerSetup, readListing};

constexpr viewer3d::StandAloneProgram listingViewer{usageLine, {&listingView, 1}, true};

}  // namespace

int runWirelookOut(platform::Console& console, std::string_view commandTail) {
  return viewer3d::runStandAloneViewer(console, commandTail, listingViewer);
}

}  // namespace wirelook_out
