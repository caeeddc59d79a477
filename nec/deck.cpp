#include "nec/deck.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/numbers.h"

namespace nec {

namespace {

// Where each number stands in the fixed-column layout (columns from 1).
struct Columns {
  int start;
  int width;
};

constexpr std::array<Columns, cardNumbersCount> cardColumns{
    {{3, 3}, {6, 5}, {11, 10}, {21, 10}, {31, 10}, {41, 10}, {51, 10}, {61, 10}, {71, 10}}};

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

}  // namespace

std::string_view cardName(std::string_view line) {
  return platform::fixedField(line, 1, 2);
}

int skipComments(platform::TextFileReader& file) {
  int lines = 1;
  while (cardName(file.readLine()) != "CE") ++lines;
  return lines;
}

CardLayout layoutOf(std::string_view card) {
  if (holdsSeparator(card)) return CardLayout::commaSeparated;
  return isBlankSeparated(card) ? CardLayout::blankSeparated : CardLayout::fixedColumns;
}

CardNumbers numbersByColumns(std::string_view card) {
  CardNumbers numbers;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    numbers[i] = platform::numericField(
        platform::fixedField(card, cardColumns[i].start, cardColumns[i].width));
  }
  return numbers;
}

CardNumbers numbersByWords(std::string_view card) {
  const std::vector<Word> words = wordsOf(card);
  CardNumbers numbers{};
  for (std::size_t i = 0; i < numbers.size() && i + 1 < words.size(); ++i) {
    numbers[i] = platform::numericField(words[i + 1].text);
  }
  return numbers;
}

CardNumbers numbersBySeparators(std::string_view card) {
  constexpr std::string_view blanks = " \t\r";
  constexpr std::string_view fieldEnds = " \t\r,";
  std::string_view rest = card.substr(std::min(card.size(), std::size_t{2}));
  // Blanks and one comma after a field (or after the card name) end it.
  const auto skipSeparator = [&] {
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(blanks)));
    if (rest.starts_with(',')) rest.remove_prefix(1);
  };
  skipSeparator();
  CardNumbers numbers{};
  for (std::size_t i = 0; i < numbers.size() && !rest.empty(); ++i) {
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(blanks)));
    const std::size_t end = std::min(rest.find_first_of(fieldEnds), rest.size());
    numbers[i] = platform::numericField(rest.substr(0, end));
    rest.remove_prefix(end);
    skipSeparator();
  }
  return numbers;
}

}  // namespace nec
