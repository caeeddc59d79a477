// readGeometry, the structure a deck builds, and the deck written flat: the
// input is the deck.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>

#include "fuzz/fuzz_input.h"
#include "nec/geometry.h"

namespace {

// Takes what is written and keeps nothing.
class Discard final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Input input("deck.nec", {data, size});
  const platform::TextSource deck = input.source();
  fuzz::readOrFail([&] {
    const nec::Geometry geometry = nec::readGeometry(deck);
    const auto& segments = geometry.segments;
    fuzz::require(segments.size() <= std::size_t{nec::geometryCapacity},
                  "a deck builds more segments than the capacity");
    // Each segment belongs to exactly one card of the flat deck.
    for (std::size_t i = 0; i < segments.size();) {
      const auto wire = static_cast<std::size_t>(segments[i].wireSegments);
      fuzz::require(wire >= 1 && i + wire <= segments.size(),
                    "a segment begins no card of the flat deck");
      for (std::size_t j = i + 1; j < i + wire; ++j) {
        fuzz::require(segments[j].wireSegments == 0, "a wire of the flat deck overlaps another");
      }
      i += wire;
    }
    fuzz::require(nec::wireListOf(geometry).count == static_cast<int>(segments.size()),
                  "the view holds other segments than the deck builds");
    Discard discard;
    std::ostream flat(&discard);
    nec::writeFlatDeck(deck, geometry, flat);
  });
  return 0;
}
