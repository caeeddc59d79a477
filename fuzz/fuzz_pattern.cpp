// readPattern and summarisePattern as lobedeck starts: the input is the
// listing (in the layout that its lines announce, as the programs read it).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_input.h"
#include "nec/pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string listing = fuzz::writeInput("listing.out", {data, size});
  // A fresh table each time, as lobedeck has one per run.
  const auto table = std::make_unique<nec::PatternTable>();
  fuzz::readOrFail([&] {
    nec::readPattern(listing, *table);
    nec::summarisePattern(*table);
  });
  return 0;
}
