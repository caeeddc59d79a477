// readStructure as the structure view reads (1,000 segments, the "EX" step)
// and as the listing viewer reads (10,000, no "EX" step), and the two other
// combinations: the input is the listing (in the layout that its lines
// announce).

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "nec/structure.h"

namespace {

using nec::listingViewerReading;
using nec::structureViewReading;

constexpr nec::StructureReading readings[] = {
    structureViewReading,
    {structureViewReading.capacity, listingViewerReading.skipToExcitation},
    {listingViewerReading.capacity, structureViewReading.skipToExcitation},
    listingViewerReading};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string listing = fuzz::writeInput("listing.out", {data, size});
  for (const nec::StructureReading& reading : readings) {
    fuzz::readOrFail([&] {
      const nec::WireList list = nec::readStructure(listing, reading);
      fuzz::require(list.count >= 0 && list.count <= reading.capacity,
                    "a structure holds more segments than its capacity");
    });
  }
  return 0;
}
