#include "wirelook-in/cards.h"

#include <array>
#include <string_view>

#include "nec/deck.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

namespace wirelook_in {

namespace {

constexpr std::string_view wireCard = "GW";

using nec::CardLayout;
using nec::cardName;
using nec::CardNumbers;

bool endsGeometry(std::string_view name) {
  return name == "GS" || name == "GE";
}

// The reals of a card, after its tag and segment count.
constexpr std::array<float nec::WireSegment::*, 7> cardReals{
    &nec::WireSegment::x1, &nec::WireSegment::y1, &nec::WireSegment::z1,    &nec::WireSegment::x2,
    &nec::WireSegment::y2, &nec::WireSegment::z2, &nec::WireSegment::radius};

// Integers are rounded half to even; beyond 16 bits, or a real beyond the
// single range, is "Overflow".
nec::WireSegment wireOf(const CardNumbers& numbers) {
  nec::WireSegment wire;
  wire.tag = platform::toInteger(numbers[0]);
  wire.segmentCount = platform::toInteger(numbers[1]);
  for (std::size_t i = 0; i < cardReals.size(); ++i) {
    wire.*cardReals[i] = platform::toSingle(numbers[i + 2]);
  }
  return wire;
}

// The cards line by line, each "GW" card one wire, its numbers from the
// columns or from its words as the first "GW" card decides. Stops without
// storing anything when that card is written with commas or semicolons.
CardLayout readByLines(const platform::TextSource& deck, nec::WireList& list) {
  platform::TextFileReader file(deck);
  nec::skipComments(file);
  CardLayout layout = CardLayout::fixedColumns;
  for (;;) {
    const std::string line = file.readLine();
    const std::string_view name = cardName(line);
    if (endsGeometry(name)) return layout;
    if (name != wireCard) continue;
    if (list.count == 0) {
      layout = nec::layoutOf(line);
      if (layout == CardLayout::commaSeparated) return layout;
    }
    list.append(wireOf(layout == CardLayout::blankSeparated ? nec::numbersByWords(line)
                                                            : nec::numbersByColumns(line)));
  }
}

// The deck as a stream of items: a card name counts only as an item of its
// own, so every field of a card passed over is tried as a name in turn, and
// the nine numbers of a "GW" card may run over several lines.
void readByItems(const platform::TextSource& deck, nec::WireList& list) {
  platform::TextFileReader file(deck);
  nec::skipComments(file);
  for (std::string name = file.readTextItem(); !endsGeometry(name); name = file.readTextItem()) {
    if (name != wireCard) continue;
    CardNumbers numbers;
    for (double& number : numbers) number = file.readNumberItem();
    list.append(wireOf(numbers));
  }
}

}  // namespace

nec::WireList readCardFile(const platform::TextSource& deck) {
  const platform::Routine routine{"readCardFile"};
  nec::WireList list(cardCapacity);
  if (readByLines(deck, list) == CardLayout::commaSeparated) readByItems(deck, list);
  return list;
}

}  // namespace wirelook_in
