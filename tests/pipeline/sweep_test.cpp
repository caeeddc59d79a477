// Every example deck solved by nec2c over a band (its FR card made a sweep
// of four steps around the deck's frequency): each frequency of the sweep
// shows in lobedeck and wirelook-out exactly what the listing of that
// frequency alone shows, the sweep's text with the other frequencies cut
// out; and the deck solved at that frequency alone prints the same
// impedance and feed current up to NEC's noise in the last digit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lobedeck/lobedeck.h"
#include "nec/listing.h"
#include "pipeline_testing.h"
#include "wirelook-out/wirelook_out.h"

namespace pipeline {
namespace {

const fs::path examples = support::examplesFolder();

constexpr int steps = 4;

// The deck with its FR card replaced: `count` frequencies from `start` MHz,
// `step` apart, in the card's fixed columns.
support::Lines withFrequencies(const support::Lines& deck, int count, double start, double step) {
  support::Lines lines = deck;
  for (std::string& line : lines) {
    if (!line.starts_with("FR")) continue;
    char card[64];
    std::snprintf(card, sizeof card, "FR  0%5d    0    0%10.5f%10.5f", count, start, step);
    line = card;
  }
  return lines;
}

// The frequency of the deck's FR card, by a plain scan of its words.
double frequencyOf(const support::Lines& deck) {
  for (const std::string& line : deck) {
    if (line.starts_with("FR")) return std::stod(wordsOf(line).at(5));
  }
  return 0;
}

bool nearlyEqual(double a, double b) {
  return std::abs(a - b) <= 1e-4 * std::max(std::abs(a), std::abs(b)) + 1e-6;
}

class SweepPipeline : public PipelineTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    if (IsSkipped()) return;
    std::ofstream("config.dat", std::ios::binary) << "polar\r\nboth\r\nVRP\r\nplots/\r\nplt\r\n";
    deck_ = linesOf(examples / (GetParam() + ".nec"));
    const double centre = frequencyOf(deck_);
    ASSERT_GT(centre, 0);
    start_ = centre * 0.97;
    step_ = centre * 0.02;
    const auto sweep = solveLines(withFrequencies(deck_, steps, start_, step_), "sweep");
    ASSERT_TRUE(sweep) << "nec2c fails on the sweep of " << GetParam();
    sweep_ = *sweep;
    lines_ = linesOf(sweep_);
    ASSERT_EQ(support::frequencyHeadings(lines_).size(), std::size_t{steps});
  }

  // nec2c on `deck` written as NAME.nec, in a folder of its own from which
  // solve copies it.
  std::optional<std::string> solveLines(const support::Lines& deck, const std::string& name) {
    fs::create_directories("decks");
    const fs::path written = fs::path("decks") / (name + ".nec");
    std::ofstream out(written, std::ios::binary);
    for (const std::string& line : deck) out << line << '\n';
    out.close();
    return solve(written);
  }

  // The listing of frequency `k` alone, cut from the sweep.
  std::string alone(int k) const {
    return write(support::frequencyAlone(lines_, k), "\n", "alone" + std::to_string(k) + ".out");
  }

  support::Lines deck_;
  double start_ = 0, step_ = 0;
  std::string sweep_;
  support::Lines lines_;
};

TEST_P(SweepPipeline, EveryFrequencyShowsWhatItsOwnListingShows) {
  const struct {
    const char* program;
    platform::Program run;
    std::string before, after;
  } cases[] = {
      {"lobedeck", lobedeck::runLobedeck, "", "2"},
      {"lobedeck", lobedeck::runLobedeck, "", "3"},
      {"lobedeck", lobedeck::runLobedeck, "", "3{PGDN}{LEFT}{LEFT}n7{ENTER}"},
      {"wirelook-out", wirelook_out::runWirelookOut, "", ""},
      {"wirelook-out", wirelook_out::runWirelookOut, "{PGDN}**{UP}n5{ENTER}", "+"},
  };
  for (int k = 1; k <= steps; ++k) {
    const std::string own = alone(k);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.program) + ", frequency " + std::to_string(k) + ", keys " +
                   c.before + " F " + c.after);
      EXPECT_EQ(support::choosingDifference(c.run, sweep_, own, k, c.before, c.after), "");
    }
  }
}

// The impedance and the feed current of each frequency of the sweep, as
// the sweep page takes them and as the cut listing prints them, against
// the deck solved at that frequency alone.
TEST_P(SweepPipeline, EachFrequencyAgreesWithTheDeckSolvedThereAlone) {
  const nec::FrequencyIndex index = nec::indexFrequencies(sweep_);
  ASSERT_EQ(index.count(), steps);
  for (int k = 1; k <= steps; ++k) {
    SCOPED_TRACE("frequency " + std::to_string(k));
    const double megahertz = start_ + (k - 1) * step_;
    const auto single = solveLines(withFrequencies(deck_, 1, megahertz, 0), "single");
    ASSERT_TRUE(single);
    const Printed alone = scanNec2cListing(support::frequencyAlone(lines_, k));
    const Printed solved = scanNec2cListing(linesOf(*single));
    EXPECT_EQ(alone.frequency, solved.frequency);
    EXPECT_TRUE(nearlyEqual(std::stod(alone.resistance), std::stod(solved.resistance)))
        << alone.resistance << " against " << solved.resistance;
    EXPECT_TRUE(nearlyEqual(std::stod(alone.reactance), std::stod(solved.reactance)))
        << alone.reactance << " against " << solved.reactance;
    EXPECT_TRUE(nearlyEqual(alone.feedAmps, solved.feedAmps));

    const nec::ListedFrequency& listed = index.at(k);
    ASSERT_TRUE(listed.megahertz && listed.resistance && listed.reactance);
    EXPECT_NEAR(*listed.megahertz, megahertz, 1e-4 * megahertz);
    EXPECT_EQ(*listed.resistance, std::stod(alone.resistance));
    EXPECT_EQ(*listed.reactance, std::stod(alone.reactance));
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, SweepPipeline, ::testing::ValuesIn(exampleDecks()), testNameOf);

}  // namespace
}  // namespace pipeline
