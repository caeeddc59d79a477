#pragma once
// What the targets of the listing readers check of a frequency index.

#include "fuzz/fuzz_input.h"
#include "nec/listing.h"

namespace fuzz {

// After frequency `chosen` was read: one to nec::frequencyCapacity
// frequencies, starting in the order of the file, the chosen one among them.
inline void checkFrequencies(const nec::FrequencyIndex& index, int chosen) {
  require(index.count() >= 1 && index.count() <= nec::frequencyCapacity,
          "a listing holds no frequency, or more than the index holds");
  require(chosen >= 1 && chosen <= index.count(), "the frequency read is not in the index");
  for (int k = 2; k <= index.count(); ++k) {
    require(index.at(k).start > index.at(k - 1).start, "frequencies start out of order");
  }
}

}  // namespace fuzz
