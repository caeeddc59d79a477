#include "nec/layout.h"

#include "platform/numbers.h"

namespace nec {

std::string_view textOf(std::string_view line, Field field) {
  return platform::fixedField(line, field.start, field.width);
}

float numberOf(std::string_view line, Field field) {
  return platform::toSingle(platform::numericField(textOf(line, field)));
}

bool matches(const Landmark& landmark, std::string_view line) {
  const std::string_view field = textOf(line, landmark.field);
  if (landmark.anywhereInField) return field.find(landmark.text) != std::string_view::npos;
  return field == landmark.text;
}

const ListingLayout& layoutAnnouncedBy(std::string_view line, const ListingLayout& current) {
  for (const ListingLayout* layout : knownLayouts) {
    if (!layout->signature.empty() && line.find(layout->signature) != std::string_view::npos) {
      return *layout;
    }
  }
  return current;
}

}  // namespace nec
