/*
 * Cuts fixed-column fields from listing lines, turns their characters into numbers under a
 * NumberRule, compares landmarks with lines and picks a layout by banner signature, taking every
 * column and text from a ListingLayout.
 */
#include "nec/layout.h"

#include "platform/numbers.h"

namespace nec {

std::string_view textOf(std::string_view line, Field field) {
  return platform::fixedField(line, field.start, field.width);
}

namespace {

// Whether a blank stands between the first and the last character that is
// not one.
bool holdsSeveralWords(std::string_view text) {
  constexpr std::string_view blanks = " \t";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return false;
  const auto last = text.find_last_not_of(blanks);
  // The last non-blank character is left out of the search, which is harmless since it is no
  // blank: "TOTAL RUN TIME" holds several words, " 50 " one.
  return text.substr(first, last - first).find_first_of(blanks) != std::string_view::npos;
}

}  // namespace

double valueOf(std::string_view line, Field field, NumberRule rule) {
  const std::string_view text = textOf(line, field);
  // Under singleWord such text reads as 0, as a field without a number does.
  if (rule == NumberRule::singleWord && holdsSeveralWords(text)) return 0;
  return platform::numericField(text);
}

float numberOf(std::string_view line, Field field, NumberRule rule) {
  return platform::toSingle(valueOf(line, field, rule));
}

bool matches(const Landmark& landmark, std::string_view line) {
  const std::string_view field = textOf(line, landmark.field);
  if (landmark.anywhereInField) return field.find(landmark.text) != std::string_view::npos;
  return field == landmark.text;
}

const ListingLayout& layoutAnnouncedBy(std::string_view line, const ListingLayout& current) {
  // The first match in knownLayouts order wins; the classic layout, whose signature is empty, is
  // never chosen here.
  for (const ListingLayout* layout : knownLayouts) {
    if (!layout->signature.empty() && line.find(layout->signature) != std::string_view::npos) {
      return *layout;
    }
  }
  return current;
}

}  // namespace nec
