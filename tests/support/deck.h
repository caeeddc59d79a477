#pragma once
// NEC input decks written for the tests: cards given as NEC reads them,
// words separated by blanks, written again in the other two layouts of a
// deck.

#include <string>

#include "nec/deck.h"
#include "tests/support/listing.h"

namespace support {

// The card `words` (the name, up to two integers, up to seven reals,
// separated by blanks) in `layout`: as it is; in the fixed columns, each word
// as it stands at the right of its field (the name in 1-2, the integers in
// 3-5 and 6-10, the reals in fields of ten up to column 80); or its words
// separated by commas.
std::string cardIn(nec::CardLayout layout, const std::string& words);

// Every card of `cards` in `layout`.
Lines cardsIn(nec::CardLayout layout, const Lines& cards);

}  // namespace support
