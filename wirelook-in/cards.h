#pragma once
// The card reader: the "GW" wire cards of a NEC input deck, one entry per
// wire, in the fixed-column layout or separated by commas.

#include <string>

#include "nec/structure.h"

namespace wirelook_in {

inline constexpr int cardCapacity = 10000;

// Reads the deck `fileName`: the comment cards up to and including the first
// line beginning "CE" are skipped, then every "GW" card up to a "GS" or "GE"
// card is an entry (tag, segmentCount, ends, radius, as written; other cards
// are passed over). The first "GW" card decides the layout: a comma or
// semicolon anywhere but in its last position means the separated layout,
// which reads the file again by items; otherwise the cards are read by
// columns. Failures: "File not found", "Bad file name or number", "Input past
// end of file", "Overflow" for a tag or segment count beyond 16 bits and
// "Subscript out of range" for more than cardCapacity "GW" cards.
nec::WireList readCardFile(const std::string& fileName);

}  // namespace wirelook_in
