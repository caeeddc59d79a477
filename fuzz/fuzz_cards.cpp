// readCardFile, wirelook-in's reader: the input is the deck.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "wirelook-in/cards.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Input deck("deck.nec", {data, size});
  // A failure of the deck's own input ends the read quietly; any other exception, or another kind
  // of failure, reaches the fuzzer.
  fuzz::readOrFail([&] {
    const nec::WireList list = wirelook_in::readCardFile(deck.source());
    // A count below zero or above cardCapacity aborts, so the reader must cap the wires it keeps,
    // however many cards the deck holds.
    fuzz::require(list.count >= 0 && list.count <= wirelook_in::cardCapacity,
                  "a deck holds more wires than the card capacity");
  });
  return 0;
}
