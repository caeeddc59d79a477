// readPattern and summarisePattern as lobedeck starts (nec::readFrequency:
// the first frequency with the whole file indexed on the way, or the first
// that reads), then a few frequencies of the index as F chooses them: the
// input is the listing (in the layout that its lines announce, as the
// programs read it).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_frequencies.h"
#include "fuzz/fuzz_input.h"
#include "nec/listing.h"
#include "nec/pattern.h"

namespace {

// The frequencies chosen after the start, at most.
constexpr int frequenciesChosen = 4;

// A fresh table each time, as lobedeck reads each frequency into one.
void readChosen(const platform::TextSource& listing, nec::FrequencyIndex* frequencies) {
  const auto table = std::make_unique<nec::PatternTable>();
  nec::readPattern(listing, *table, nec::classicLayout, frequencies);
  nec::summarisePattern(*table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string listing = fuzz::writeInput("listing.out", {data, size}, fuzz::longestListing);
  nec::FrequencyIndex index;
  int chosen = 0;
  fuzz::readOrFail([&] { chosen = nec::readFrequency(listing, 1, index, readChosen); });
  if (chosen == 0) return 0;
  fuzz::checkFrequencies(index, chosen);
  // A listing of one frequency has no cut but the whole file, read already.
  const int cuts = index.count() > 1 ? std::min(index.count(), frequenciesChosen) : 0;
  for (int k = 1; k <= cuts; ++k) {
    fuzz::readOrFail([&] { readChosen(nec::listingOf(index, k), nullptr); });
  }
  return 0;
}
