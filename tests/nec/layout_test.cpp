// Every landmark of every listing layout, one table: the line that holds
// its text where the layout says is found; a line a column early or late,
// in other case, or ending inside the field is not; an exact text
// narrower than its field is found only on a line that ends behind it.

#include "nec/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace nec {
namespace {

struct NamedLandmark {
  std::string_view name;
  Landmark ListingLayout::*landmark;
};

constexpr std::array landmarks{
    NamedLandmark{"frequency heading", &ListingLayout::frequencyHeading},
    NamedLandmark{"frequency line", &ListingLayout::frequencyLine},
    NamedLandmark{"input parameter heading", &ListingLayout::inputParameterHeading},
    NamedLandmark{"pattern heading", &ListingLayout::patternHeading},
    NamedLandmark{"segmentation heading", &ListingLayout::segmentationHeading},
    NamedLandmark{"excitation echo", &ListingLayout::excitationEcho},
    NamedLandmark{"current heading", &ListingLayout::currentHeading},
};

// `text` from column `column` (from 1), and `after` behind it.
std::string lineWith(std::string_view text, int column, std::string_view after = "") {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text) +
         std::string(after);
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

TEST(Landmarks, EachIsFoundWhereItsLayoutSaysAndNowhereElse) {
  for (const ListingLayout* layout : knownLayouts) {
    for (const NamedLandmark& named : landmarks) {
      SCOPED_TRACE(std::string(layout->name) + ", " + std::string(named.name));
      const Landmark& landmark = layout->*named.landmark;
      const std::string_view text = landmark.text;
      const int start = landmark.field.start;
      const int last = start + landmark.field.width - static_cast<int>(text.size());
      ASSERT_FALSE(text.empty());
      ASSERT_GE(last, start);

      EXPECT_TRUE(matches(landmark, lineWith(text, start)));
      // What follows the field is not looked at; an exact text that is
      // narrower than its field wants the line to end behind it.
      const bool fills = landmark.anywhereInField || last == start;
      EXPECT_EQ(matches(landmark, lineWith(text, start, " 1.0 MHZ")), fills);
      EXPECT_FALSE(matches(landmark, lineWith(text, last + 1)));
      EXPECT_FALSE(matches(landmark, lineWith(lowerCase(text), start)));
      EXPECT_FALSE(matches(landmark, lineWith(text, start).substr(0, start + text.size() - 2)));
      if (start > 1) {
        EXPECT_FALSE(matches(landmark, lineWith(text, start - 1)));
      }
      // Only a text that may stand anywhere within its field is found
      // after the field's first column.
      EXPECT_EQ(matches(landmark, lineWith(text, last)), fills);
    }
  }
}

}  // namespace
}  // namespace nec
