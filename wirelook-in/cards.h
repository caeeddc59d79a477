#pragma once
// The card reader: the "GW" wire cards of a NEC input deck, one entry per
// wire, in the fixed-column layout or separated by blanks or by commas.

#include <string>

#include "nec/structure.h"
#include "platform/textfile.h"

namespace wirelook_in {

inline constexpr int cardCapacity = 10000;

// Reads the deck (a file name, or bytes): the comment cards up to and including the first
// line beginning "CE" are skipped, then every "GW" card up to a "GS" or "GE"
// card is an entry (tag, segmentCount, ends, radius, as written; other cards
// are passed over). The first "GW" card decides the layout: a comma or
// semicolon anywhere but in its last position means the comma-separated
// layout, which reads the file again by items; a card of at least ten words
// separated by blanks or tabs that do not keep to the fixed fields (a word
// running past the end of its field, or two words in one field, among those
// beginning by column 80) means the blank-separated layout, one card per
// line, its numbers the words after the card name; otherwise the cards are
// read by columns. Failures: "File not found", "Bad file name or number",
// "Input past end of file", "Overflow" for a tag or segment count beyond 16
// bits and "Subscript out of range" for more than cardCapacity "GW" cards.
nec::WireList readCardFile(const platform::TextSource& deck);

}  // namespace wirelook_in
