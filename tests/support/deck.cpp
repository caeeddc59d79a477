#include "tests/support/deck.h"

#include <array>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace support {

namespace {

// The widths of the fixed fields after the card name.
constexpr std::array<std::size_t, 9> fieldWidths{3, 5, 10, 10, 10, 10, 10, 10, 10};

}  // namespace

std::string cardIn(nec::CardLayout layout, const std::string& words) {
  std::istringstream in(words);
  std::vector<std::string> fields;
  for (std::string word; in >> word;) fields.push_back(word);
  if (layout == nec::CardLayout::blankSeparated || fields.empty()) return words;
  std::string card = fields[0];
  for (std::size_t i = 1; i < fields.size(); ++i) {
    if (layout == nec::CardLayout::commaSeparated) {
      card += "," + fields[i];
      continue;
    }
    // Right-aligned in its field, as it stands.
    const std::size_t width = fieldWidths.at(i - 1);
    if (fields[i].size() > width) {
      throw std::invalid_argument("no room for " + fields[i] + " in the columns of " + words);
    }
    card += std::string(width - fields[i].size(), ' ') + fields[i];
  }
  return card;
}

Lines cardsIn(nec::CardLayout layout, const Lines& cards) {
  Lines written;
  for (const std::string& card : cards) written.push_back(cardIn(layout, card));
  return written;
}

}  // namespace support
