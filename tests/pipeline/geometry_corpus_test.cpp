// The decks of the shared corpus as NEC builds them: in each of its three
// layouts, every deck builds the segments of the segmentation table that
// nec2c prints for it, wirelook-in's segments view shows them, and the deck
// written flat makes nec2c build them again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "nec/geometry.h"
#include "pipeline_testing.h"
#include "platform/numbers.h"
#include "wirelook-in/wirelook_in.h"

namespace pipeline {
namespace {

const fs::path decks = support::corpusFolder() / "decks";

class GeometryCorpus : public PipelineTest {
 protected:
  // nec2c's segmentation table of `deck`, which it prints before it solves
  // anything, even where it later fails.
  std::vector<support::TabledSegment> tableOf(const fs::path& deck) {
    const auto nec2c = support::findNec2c();
    const support::Nec2cRun run = support::runNec2c(*nec2c, deck, ".");
    return support::segmentationTable(linesOf(run.listing));
  }
};

TEST_F(GeometryCorpus, EveryDeckBuildsTheSegmentsOfNec2c) {
  SKIP_WITHOUT_CORPUS(decks);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(decks)) {
    const fs::path& deck = entry.path();
    if (deck.extension() != ".nec") continue;
    SCOPED_TRACE(deck.filename().string());
    const auto table = tableOf(deck);
    ASSERT_FALSE(table.empty()) << "nec2c prints no segmentation table";
    for (const fs::path& layout :
         {deck, decks / "fixed" / deck.filename(), decks / "comma" / deck.filename()}) {
      SCOPED_TRACE(layout.string());
      const nec::Geometry geometry = nec::readGeometry(layout.string());
      EXPECT_TRUE(support::sameSegments(table, nec::wireListOf(geometry)));

      // The segments view: the last segment, with its tag.
      EXPECT_EQ(run(wirelook_in::runWirelookIn, "-", "--expanded " + layout.string()), 0);
      EXPECT_EQ(errors(), "");
      EXPECT_EQ(support::textAt(screen(), 41, 1, 8),
                platform::pictureForm("####", static_cast<double>(table.size())) +
                    platform::pictureForm(" ###", table.back().tag));

      // The flat deck.
      std::ostringstream flat, report;
      ASSERT_EQ(wirelook_in::flattenDeck(layout.string(), flat, report), 0) << report.str();
      std::ofstream("flat.nec") << flat.str();
      EXPECT_TRUE(support::sameSegments(tableOf("flat.nec"), nec::wireListOf(geometry)));
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
  RecordProperty("compared", compared);
}

}  // namespace
}  // namespace pipeline
