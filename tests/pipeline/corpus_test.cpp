// The decks of the shared corpus through nec2c: each listing it writes opens
// in lobedeck and wirelook-out as the classic NEC-2 listing of the same deck
// does, or ends with the same failure report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "lobedeck/lobedeck.h"
#include "pipeline_testing.h"
#include "wirelook-out/wirelook_out.h"

namespace pipeline {
namespace {

const fs::path corpus = support::corpusFolder();

// What a program showed of a listing after a key script.
struct Shown {
  int status = 0;
  std::string errors;
  std::vector<std::string> rows;
};

class CorpusPipeline : public PipelineTest {
 protected:
  Shown show(platform::Program program, const std::string& keys, const std::string& listing) {
    const int status = run(program, keys, listing);
    return {status, errors(), rowsOf(screen())};
  }
};

// The same impedance from two engines: the classic listings come from another
// NEC-2 build, whose impedances differ from nec2c's by up to 0.15 % of |Z| in
// the corpus, more than the last printed digit.
void expectSameImpedance(const ResultBlock& classic, const ResultBlock& nec2c) {
  const std::complex<double> a(std::stod(classic.resistance), std::stod(classic.reactance));
  const std::complex<double> b(std::stod(nec2c.resistance), std::stod(nec2c.reactance));
  EXPECT_LE(std::abs(a - b), 5e-3 * std::abs(a)) << a << " and " << b;
}

// The same number first on two rows, up to a relative `tolerance`.
void expectSameNumber(const std::string& classicRow, const std::string& nec2cRow,
                      double tolerance) {
  const std::vector<double> a = numbersIn(classicRow);
  const std::vector<double> b = numbersIn(nec2cRow);
  ASSERT_FALSE(a.empty()) << classicRow;
  ASSERT_FALSE(b.empty()) << nec2cRow;
  EXPECT_NEAR(a.front(), b.front(), tolerance * std::fabs(a.front()))
      << classicRow << " and " << nec2cRow;
}

void expectSameView(const Shown& classic, const Shown& nec2c) {
  EXPECT_EQ(nec2c.status, classic.status);
  EXPECT_EQ(nec2c.errors, classic.errors);
  if (classic.status != 0) return;

  const auto classicBlock = resultBlockOf(classic.rows);
  if (classicBlock) {
    const auto block = resultBlockOf(nec2c.rows);
    ASSERT_TRUE(block);
    expectSameImpedance(*classicBlock, *block);
    expectSameNumber(classicBlock->frequencyRow, block->frequencyRow, 0);
    // The classic engine takes the speed of light as 299.792458 m/us, nec2c
    // as 299.8.
    expectSameNumber(classicBlock->wavelengthRow, block->wavelengthRow, 1e-4);
  }
  const auto classicSegment = segmentRowsOf(classic.rows);
  if (classicSegment) {
    const auto segment = segmentRowsOf(nec2c.rows);
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->number, classicSegment->number);
  }
  // The structure's extent as the axis length, with three decimals; the
  // classic listing prints coordinates with five, nec2c with four.
  const auto classicAxis = axisLengthOf(classic.rows);
  if (classicAxis) {
    const auto axis = axisLengthOf(nec2c.rows);
    ASSERT_TRUE(axis);
    EXPECT_NEAR(*axis, *classicAxis, 2e-3 + 1e-4 * *classicAxis);
  }
}

TEST_F(CorpusPipeline, Nec2cListingsOpenAsTheClassicListingsDo) {
  const fs::path decks = corpus / "decks";
  SKIP_WITHOUT_CORPUS(decks);
  const struct {
    const char* name;
    platform::Program program;
    std::string keys;
  } views[] = {
      {"lobedeck's polar plot", lobedeck::runLobedeck, "2"},
      {"lobedeck's structure view, last segment", lobedeck::runLobedeck, "3-"},
      {"wirelook-out, last segment", wirelook_out::runWirelookOut, "-"},
  };
  std::vector<std::string> compared, rejected;
  for (const auto& entry : fs::directory_iterator(decks)) {
    const fs::path& deck = entry.path();
    const fs::path classic = corpus / "listings" / deck.filename().replace_extension(".out");
    if (deck.extension() != ".nec" || !fs::exists(classic)) continue;
    SCOPED_TRACE(deck.filename().string());
    const auto listing = solve(deck);
    if (!listing) {
      rejected.push_back(deck.filename().string());
      continue;
    }
    for (const auto& view : views) {
      SCOPED_TRACE(view.name);
      expectSameView(show(view.program, view.keys, classic.string()),
                     show(view.program, view.keys, *listing));
    }
    compared.push_back(deck.filename().string());
  }
  EXPECT_FALSE(compared.empty()) << "no deck of " << decks << " has a classic listing";
  // A deck nec2c refuses (a card it does not know) has no listing to compare.
  for (const std::string& name : rejected) std::cout << "nec2c rejects " << name << '\n';
  RecordProperty("compared", static_cast<int>(compared.size()));
}

// The deck's FR card made a sweep of `steps` frequencies: the count, and a
// step of a hundredth of the frequency where the card gives none.
support::Lines sweepOf(const support::Lines& deck, int steps) {
  support::Lines lines = deck;
  for (std::string& line : lines) {
    std::vector<std::string> words = wordsOf(line);
    if (words.empty() || words[0] != "FR" || words.size() < 6) continue;
    words.resize(std::max<std::size_t>(words.size(), 7), "0");
    words[2] = std::to_string(steps);
    if (std::stod(words[6]) == 0) words[6] = std::to_string(std::stod(words[5]) / 100);
    line.clear();
    for (const std::string& word : words) line += word + " ";
  }
  return lines;
}

// Each corpus deck solved over a few frequencies: every frequency of the
// sweep shows what the listing of that frequency alone shows; where that
// listing ends with a failure report, choosing the frequency gives the same
// report (and a sweep of which no frequency reads ends at start-up as its
// first frequency's listing does).
TEST_F(CorpusPipeline, SweepsShowEachFrequencyAsItsOwnListing) {
  const fs::path decks = corpus / "decks";
  SKIP_WITHOUT_CORPUS(decks);
  constexpr int steps = 3;
  int swept = 0;
  for (const auto& entry : fs::directory_iterator(decks)) {
    const fs::path& deck = entry.path();
    if (deck.extension() != ".nec") continue;
    SCOPED_TRACE(deck.filename().string());
    fs::create_directories("sweeps");
    const fs::path sweepDeck = fs::path("sweeps") / deck.filename();
    write(sweepOf(linesOf(deck), steps), "\n", sweepDeck.string());
    const auto listing = solve(sweepDeck);
    if (!listing) continue;  // a deck nec2c refuses, as above
    const support::Lines lines = linesOf(*listing);
    ASSERT_EQ(support::frequencyHeadings(lines).size(), std::size_t{steps});
    ++swept;
    std::vector<Shown> alone;
    for (int k = 1; k <= steps; ++k) {
      const std::string own = write(support::frequencyAlone(lines, k), "\n", "alone.out");
      alone.push_back(show(lobedeck::runLobedeck, "2", own));
      if (alone.back().status != 0) continue;
      SCOPED_TRACE("frequency " + std::to_string(k));
      EXPECT_EQ(support::choosingDifference(lobedeck::runLobedeck, *listing, own, k, "", "2"), "");
      EXPECT_EQ(
          support::choosingDifference(wirelook_out::runWirelookOut, *listing, own, k, "", "-"), "");
    }
    const bool noneOpens = std::ranges::all_of(alone, [](const Shown& s) { return s.status != 0; });
    for (int k = 1; k <= steps; ++k) {
      const Shown& own = alone[static_cast<std::size_t>(k - 1)];
      if (own.status == 0) continue;
      SCOPED_TRACE("frequency " + std::to_string(k));
      const Shown chosen =
          show(lobedeck::runLobedeck, "F" + std::to_string(k) + "{ENTER}", *listing);
      if (noneOpens) {
        EXPECT_EQ(chosen.status, alone.front().status);
        EXPECT_EQ(chosen.errors, alone.front().errors);
      } else {
        EXPECT_EQ(chosen.status, 0);
        EXPECT_EQ(chosen.errors, own.errors);
      }
    }
  }
  EXPECT_GT(swept, 0) << "nec2c solves no deck of " << decks;
}

// The peak block of every classic listing of the corpus that lobedeck opens
// is what a plain scan of the listing finds, for both pattern kinds; the
// 2 m Yagi's is 10.77 dBi, where the normalised gain of the vertical
// column says -5.48.
TEST_F(CorpusPipeline, ThePeakBlockOfEveryListingIsWhatAPlainScanFinds) {
  const fs::path listings = corpus / "listings";
  SKIP_WITHOUT_CORPUS(listings);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(listings)) files.push_back(entry.path());
  std::ranges::sort(files);
  int opened = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    for (const bool azimuth : {false, true}) {
      folder().write("config.dat", std::string("linear\r\nboth\r\n") + (azimuth ? "HRP" : "VRP") +
                                       "\r\nplots/\r\npng\r\n");
      // The listings that end with a failure report are lobedeck's corpus test's.
      if (run(lobedeck::runLobedeck, "2", file.string()) != 0) continue;
      ++opened;
      expectPeakBlockOf(rowsOf(screen()), linesOf(file), azimuth);
    }
  }
  EXPECT_EQ(opened, 2 * 9);

  run(lobedeck::runLobedeck, "2", (listings / "2m_yagi.out").string());
  EXPECT_EQ(support::textAt(screen(), 1, 56, 20), "PEAK 10.77 dBi TOTAL");
  EXPECT_EQ(support::textAt(screen(), 5, 1, 22), "NORM. GAIN= -5.48  dBi");
}

}  // namespace
}  // namespace pipeline
