#include "wirelook-in/cards.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

namespace wirelook_in {

namespace {

constexpr std::string_view wireCard = "GW";

// The nine numbers of a "GW" card: tag, segment count, x1, y1, z1, x2, y2, z2
// and radius.
constexpr std::size_t cardNumbersCount = 9;
using CardNumbers = std::array<double, cardNumbersCount>;

// Where each of them stands in the fixed-column layout (columns from 1).
struct Columns {
  int start;
  int width;
};

constexpr std::array<Columns, cardNumbersCount> cardColumns{
    {{3, 3}, {6, 5}, {11, 10}, {21, 10}, {31, 10}, {41, 10}, {51, 10}, {61, 10}, {71, 10}}};

enum class Layout { fixedColumns, blankSeparated, commaSeparated };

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

constexpr std::string_view wordBreaks = " \t";

// A word of a card and the column it begins in (from 1).
struct Word {
  std::string_view text;
  int column;
};

std::vector<Word> wordsOf(std::string_view line) {
  std::vector<Word> words;
  for (auto begin = line.find_first_not_of(wordBreaks); begin != std::string_view::npos;) {
    const auto end = std::min(line.find_first_of(wordBreaks, begin), line.size());
    words.push_back({line.substr(begin, end - begin), static_cast<int>(begin) + 1});
    begin = line.find_first_not_of(wordBreaks, end);
  }
  return words;
}

// The fixed field a column falls in: 0 for the card name, then one for each
// entry of cardColumns; -1 beyond column 80.
int fieldOf(int column) {
  if (column <= cardColumns.front().start - 1) return 0;
  for (std::size_t i = 0; i < cardColumns.size(); ++i) {
    if (column < cardColumns[i].start + cardColumns[i].width) return static_cast<int>(i) + 1;
  }
  return -1;
}

// Today's tools write a card as words separated by blanks, not in columns. A
// card in the columns holds at most one word per field, none running into
// the next field; a card of blank-separated words of any real length breaks
// that somewhere. Fewer than ten words (numbers that touch across fields) is
// a card in the columns.
bool isBlankSeparated(std::string_view line) {
  const std::vector<Word> words = wordsOf(line);
  if (words.size() < cardNumbersCount + 1) return false;
  int previousField = -1;
  for (const Word& word : words) {
    const int field = fieldOf(word.column);
    if (field < 0) break;
    const int lastColumn = word.column + static_cast<int>(word.text.size()) - 1;
    if (field == previousField || fieldOf(lastColumn) != field) return true;
    previousField = field;
  }
  return false;
}

Layout layoutOf(std::string_view firstWireCard) {
  if (holdsSeparator(firstWireCard)) return Layout::commaSeparated;
  return isBlankSeparated(firstWireCard) ? Layout::blankSeparated : Layout::fixedColumns;
}

// The nine numbers of a card in the columns.
CardNumbers numbersByColumns(std::string_view line) {
  CardNumbers numbers;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    numbers[i] = platform::numericField(
        platform::fixedField(line, cardColumns[i].start, cardColumns[i].width));
  }
  return numbers;
}

// The nine numbers of a card of words: the words after the card name, a
// missing one reading as 0, further ones passed over.
CardNumbers numbersByWords(std::string_view line) {
  const std::vector<Word> words = wordsOf(line);
  CardNumbers numbers{};
  for (std::size_t i = 0; i < numbers.size() && i + 1 < words.size(); ++i) {
    numbers[i] = platform::numericField(words[i + 1].text);
  }
  return numbers;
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

// Whole lines up to and including the first one beginning "CE".
void skipComments(platform::TextFileReader& file) {
  while (cardName(file.readLine()) != "CE") {
  }
}

// The cards line by line, each "GW" card one wire, its numbers from the
// columns or from its words as the first "GW" card decides. Stops without
// storing anything when that card is written with commas or semicolons.
Layout readByLines(const std::string& fileName, nec::WireList& list) {
  platform::TextFileReader file(fileName);
  skipComments(file);
  Layout layout = Layout::fixedColumns;
  for (;;) {
    const std::string line = file.readLine();
    const std::string_view name = cardName(line);
    if (endsGeometry(name)) return layout;
    if (name != wireCard) continue;
    if (list.count == 0) {
      layout = layoutOf(line);
      if (layout == Layout::commaSeparated) return layout;
    }
    list.append(
        wireOf(layout == Layout::blankSeparated ? numbersByWords(line) : numbersByColumns(line)));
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
    list.append(wireOf(numbers));
  }
}

}  // namespace

nec::WireList readCardFile(const std::string& fileName) {
  const platform::Routine routine{"readCardFile"};
  nec::WireList list(cardCapacity);
  if (readByLines(fileName, list) == Layout::commaSeparated) readByItems(fileName, list);
  return list;
}

}  // namespace wirelook_in
