#include "wirelook-in/cards.h"

#include <array>
#include <string_view>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

namespace wirelook_in {

namespace {

using platform::Failure;
using platform::FailureKind;

constexpr std::string_view wireCard = "GW";

// The nine numbers of a "GW" card: tag, segment count, x1, y1, z1, x2, y2, z2
// and radius.
using CardNumbers = std::array<double, 9>;

// Where each of them stands in the fixed-column layout (columns from 1).
struct Columns {
  int start;
  int width;
};

constexpr std::array<Columns, 9> cardColumns{
    {{3, 3}, {6, 5}, {11, 10}, {21, 10}, {31, 10}, {41, 10}, {51, 10}, {61, 10}, {71, 10}}};

enum class Layout { fixedColumns, separated };

std::string_view cardName(std::string_view line) {
  return platform::fixedField(line, 1, 2);
}

bool endsGeometry(std::string_view name) {
  return name == "GS" || name == "GE";
}

// A separator in the last position alone does not count.
bool holdsSeparator(std::string_view line) {
  return line.substr(0, line.size() - 1).find_first_of(",;") != std::string_view::npos;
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

// Only the first end of a wire measures the structure.
void append(nec::WireList& list, const nec::WireSegment& wire) {
  if (list.count >= list.capacity()) throw Failure(FailureKind::subscriptOutOfRange);
  list.segments[static_cast<std::size_t>(++list.count)] = wire;
  const float extent = wire.x1 * wire.x1 + wire.y1 * wire.y1 + wire.z1 * wire.z1;
  if (extent > list.extentSquared) list.extentSquared = extent;
}

// Whole lines up to and including the first one beginning "CE".
void skipComments(platform::TextFileReader& file) {
  while (cardName(file.readLine()) != "CE") {
  }
}

// The cards line by line, the numbers from their columns. Stops without
// storing anything when the first "GW" card is written with separators.
Layout readByColumns(const std::string& fileName, nec::WireList& list) {
  platform::TextFileReader file(fileName);
  skipComments(file);
  for (;;) {
    const std::string line = file.readLine();
    const std::string_view name = cardName(line);
    if (endsGeometry(name)) return Layout::fixedColumns;
    if (name != wireCard) continue;
    if (list.count == 0 && holdsSeparator(line)) return Layout::separated;
    CardNumbers numbers;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      numbers[i] = platform::numericField(
          platform::fixedField(line, cardColumns[i].start, cardColumns[i].width));
    }
    append(list, wireOf(numbers));
  }
}

// The deck as a stream of items: a card name counts only as an item of its
// own, so every field of a card passed over is tried as a name in turn, and
// the nine numbers of a "GW" card may run over several lines.
void readByItems(const std::string& fileName, nec::WireList& list) {
  platform::TextFileReader file(fileName);
  skipComments(file);
  for (std::string name = file.readTextItem(); !endsGeometry(name); name = file.readTextItem()) {
    if (name != wireCard) continue;
    CardNumbers numbers;
    for (double& number : numbers) number = file.readNumberItem();
    append(list, wireOf(numbers));
  }
}

}  // namespace

nec::WireList readCardFile(const std::string& fileName) {
  const platform::Routine routine{"readCardFile"};
  nec::WireList list(cardCapacity);
  if (readByColumns(fileName, list) == Layout::separated) readByItems(fileName, list);
  return list;
}

}  // namespace wirelook_in
