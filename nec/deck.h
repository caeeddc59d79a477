#pragma once
// The cards of a NEC input deck as text: the comment cards at its head, the
// three layouts a deck is written in, and the nine numbers of a geometry
// card in each of them.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/textfile.h"

namespace nec {

// The two integers and seven reals of a geometry card, as written: for a
// "GW" card the tag, the segment count, x1, y1, z1, x2, y2, z2 and the
// radius.
inline constexpr std::size_t cardNumbersCount = 9;
using CardNumbers = std::array<double, cardNumbersCount>;

enum class CardLayout { fixedColumns, blankSeparated, commaSeparated };

// Columns 1 and 2 of a line.
std::string_view cardName(std::string_view line);

// Reads whole lines up to and including the first one beginning "CE";
// returns how many it read.
int skipComments(platform::TextFileReader& file);

// The layout that a card decides: a comma or semicolon anywhere but in its
// last position means the comma-separated layout; a card of at least ten
// words separated by blanks or tabs that do not keep to the fixed fields (a
// word running past the end of its field, or two words in one field, among
// those beginning by column 80) the blank-separated one; otherwise the fixed
// columns, also for fewer words (numbers that touch across fields, as they
// do in the columns).
CardLayout layoutOf(std::string_view card);

// The nine numbers of a card in the fixed columns: 3-5, 6-10, then seven
// fields of ten columns from 11 to 80.
CardNumbers numbersByColumns(std::string_view card);

// The nine numbers of a card of words separated by blanks or tabs: the words
// after the card name, a missing one reading as 0, further ones passed over.
CardNumbers numbersByWords(std::string_view card);

// The nine numbers of a card of one line whose fields after the card name
// are separated by commas or blanks, as NEC reads such a card: a field ends
// at a comma or at blanks, blanks and one comma after it are one separator,
// so an empty field between two commas reads as 0; a missing field reads as
// 0, further ones are passed over.
CardNumbers numbersBySeparators(std::string_view card);

}  // namespace nec
