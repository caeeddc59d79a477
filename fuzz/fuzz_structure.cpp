// readStructure as the structure view reads (1,000 segments, the "EX" step)
// and as the listing viewer reads (10,000, no "EX" step), and the two other
// combinations; and as wirelook-out opens a listing at a frequency of it
// (nec::readFrequency): the input is the listing (in the layout that its
// lines announce).

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "fuzz/fuzz_frequencies.h"
#include "fuzz/fuzz_input.h"
#include "nec/listing.h"
#include "nec/structure.h"

namespace {

using nec::listingViewerReading;
using nec::structureViewReading;

constexpr nec::StructureReading readings[] = {
    structureViewReading,
    {structureViewReading.capacity, listingViewerReading.skipToExcitation},
    {listingViewerReading.capacity, structureViewReading.skipToExcitation},
    listingViewerReading};

// The frequency wanted: the second, so that a listing of several is read
// through the cut of one frequency too.
constexpr int wanted = 2;

}  // namespace

// One reading for each input, chosen by its length: the four readings of the
// whole listing, or the reading of its second frequency. Reading every input
// every way took five times as long; inputs of every length come, so each
// way gets its share.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Input input("listing.out", {data, size}, fuzz::longestListing);
  const platform::TextSource listing = input.source();
  const std::size_t way = size % (std::size(readings) + 1);
  if (way < std::size(readings)) {
    const nec::StructureReading& reading = readings[way];
    fuzz::readOrFail([&] {
      const nec::WireList list = nec::readStructure(listing, reading);
      fuzz::require(list.count >= 0 && list.count <= reading.capacity,
                    "a structure holds more segments than its capacity");
    });
    return 0;
  }
  nec::FrequencyIndex index;
  int chosen = 0;
  fuzz::readOrFail([&] {
    chosen = nec::readFrequency(
        listing, wanted, index, [](const platform::TextSource& source, nec::FrequencyIndex* found) {
          const nec::WireList list =
              nec::readStructure(source, listingViewerReading, nec::classicLayout, found);
          fuzz::require(list.count <= listingViewerReading.capacity,
                        "a structure holds more segments than its capacity");
        });
  });
  if (chosen != 0) fuzz::checkFrequencies(index, chosen);
  return 0;
}
