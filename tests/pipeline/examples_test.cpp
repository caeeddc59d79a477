// Every example deck through the real engine: nec2c writes the listing, and
// lobedeck and wirelook-out open it showing what the listing prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lobedeck/lobedeck.h"
#include "pipeline_testing.h"
#include "wirelook-out/wirelook_out.h"

namespace pipeline {
namespace {

const fs::path examples = support::examplesFolder();

class ExamplePipeline : public PipelineTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    if (IsSkipped()) return;
    const auto listing = solve(examples / (GetParam() + ".nec"));
    ASSERT_TRUE(listing) << "nec2c fails on examples/" << GetParam() << ".nec";
    listing_ = *listing;
    printed_ = scanNec2cListing(linesOf(listing_));
    ASSERT_FALSE(printed_.frequency.empty());
    ASSERT_FALSE(printed_.wavelength.empty());
    ASSERT_GT(printed_.feedSegment, 0);
    ASSERT_GT(printed_.totalSegments, 0);
  }

  // The screen's rows once `program` has taken `keys` on the listing.
  std::vector<std::string> rowsAfter(platform::Program program, const std::string& keys) {
    EXPECT_EQ(run(program, keys, listing_), 0) << keys;
    EXPECT_EQ(errors(), "") << keys;
    return rowsOf(screen());
  }

  std::string listing_;
  Printed printed_;
};

// `row` begins with `text`, followed by blanks or nothing.
void expectRowText(const std::string& row, const std::string& text) {
  EXPECT_EQ(row.substr(0, text.size()), text);
  EXPECT_TRUE(row.size() == text.size() || row[text.size()] == ' ') << row;
}

TEST_P(ExamplePipeline, LobedeckShowsTheTextsTheListingPrints) {
  EXPECT_TRUE(rowWith(rowsAfter(lobedeck::runLobedeck, ""), "2D Display pattern"));
  // The polar plot, then the structure view: both write the result block.
  for (const std::string keys : {"2", "3"}) {
    SCOPED_TRACE("keys " + keys);
    const auto block = resultBlockOf(rowsAfter(lobedeck::runLobedeck, keys));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->resistance, printed_.resistance);
    EXPECT_EQ(block->reactance, printed_.reactance);
    expectRowText(block->wavelengthRow, printed_.wavelength);
    expectRowText(block->frequencyRow, printed_.frequency);
  }
}

TEST_P(ExamplePipeline, ViewersShowEverySegmentAndTheFeedCurrent) {
  const struct {
    const char* name;
    platform::Program program;
    std::string opening;  // the keys that open the structure view
  } viewers[] = {
      {"lobedeck", lobedeck::runLobedeck, "3"},
      {"wirelook-out", wirelook_out::runWirelookOut, ""},
  };
  for (const auto& viewer : viewers) {
    SCOPED_TRACE(viewer.name);
    // "-" from the first segment highlights the last.
    const auto last = segmentRowsOf(rowsAfter(viewer.program, viewer.opening + "-"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->number, printed_.totalSegments);

    const std::string typed = "n" + std::to_string(printed_.feedSegment) + "{ENTER}";
    const auto feed = segmentRowsOf(rowsAfter(viewer.program, viewer.opening + typed));
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->number, printed_.feedSegment);
    // Six decimals of milliamperes from a single-precision current, one of degrees.
    const double milliamps = printed_.feedAmps * 1000;
    EXPECT_NEAR(feed->milliamps, milliamps, 5e-7 + 1e-7 * milliamps);
    EXPECT_NEAR(feed->phase, printed_.feedPhase, 0.05 + 1e-4);
  }
}

TEST_P(ExamplePipeline, TheCommittedListingIsNec2csListingOfTheDeck) {
  const fs::path committed = examples / (GetParam() + "-nec2c.out");
  ASSERT_TRUE(fs::exists(committed)) << committed;
  const Printed printed = scanNec2cListing(linesOf(committed));
  EXPECT_EQ(printed.frequency, printed_.frequency);
  EXPECT_EQ(printed.wavelength, printed_.wavelength);
  EXPECT_EQ(printed.resistance, printed_.resistance);
  EXPECT_EQ(printed.reactance, printed_.reactance);
  EXPECT_EQ(printed.totalSegments, printed_.totalSegments);
  EXPECT_EQ(printed.feedSegment, printed_.feedSegment);
  EXPECT_EQ(printed.feedAmps, printed_.feedAmps);
  EXPECT_EQ(printed.feedPhase, printed_.feedPhase);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExamplePipeline, ::testing::ValuesIn(exampleDecks()),
                         testNameOf);

}  // namespace
}  // namespace pipeline
