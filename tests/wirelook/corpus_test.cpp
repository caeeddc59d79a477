// The real listings and decks of the shared corpus: every listing opens in
// the listing viewer, every deck in the deck viewer, each with as many
// pieces as a plain scan of the file finds.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/numbers.h"
#include "tests/support/fit.h"
#include "tests/support/paths.h"
#include "wirelook-in/cards.h"
#include "wirelook_testing.h"

namespace wirelook {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::ranges::sort(files);
  return files;
}

// The segment lines between the segmentation heading (and the eight lines
// after it) and the first empty line.
int segmentLines(const std::vector<std::string>& lines) {
  auto line = std::ranges::find_if(lines, [](const std::string& l) {
    return l.find("- - - - SEGMENTATION DATA - - - -") != std::string::npos;
  });
  if (lines.end() - line < 9) return 0;
  line += 9;
  return static_cast<int>(std::find(line, lines.end(), std::string()) - line);
}

using Corpus = ProgramTest;

TEST_F(Corpus, EveryListingOpensInTheListingViewer) {
  const fs::path listings = support::corpusFolder() / "listings";
  SKIP_WITHOUT_CORPUS(listings);
  bool metTheLargest = false;
  for (const fs::path& file : filesIn(listings)) {
    SCOPED_TRACE(file.filename().string());
    const std::vector<std::string> lines = linesOf(file);
    const int segments = segmentLines(lines);
    metTheLargest = metTheLargest || segments > 1000;
    // "-" shows the last segment.
    EXPECT_EQ(run(wirelook_out::runWirelookOut, "-", file.string()), 0);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(textAt(screen(), 40, 1, 4), platform::pictureForm("####", segments));
    // A failed solution prints NaN currents, which say so.
    const bool nan = std::ranges::any_of(
        lines, [](const std::string& l) { return l.find("NaN") != std::string::npos; });
    if (nan) {
      EXPECT_EQ(screen().rowText(41), "         current: not a number");
    } else {
      EXPECT_EQ(textAt(screen(), 41, 10, 9), "current: ");
    }
  }
  EXPECT_TRUE(metTheLargest) << "the listing of more than 1000 segments";
}

// Home shows every wire of every structure of the corpus, each listing in
// the listing viewer and each deck, in its three layouts, in the deck viewer.
TEST_F(Corpus, HomeShowsEveryWireOfEveryStructure) {
  const fs::path corpus = support::corpusFolder();
  SKIP_WITHOUT_CORPUS(corpus);
  int shown = 0;
  for (const fs::path& file : filesIn(corpus / "listings")) {
    SCOPED_TRACE(file.filename().string());
    const nec::WireList wires = nec::readStructure(file.string(), nec::listingViewerReading);
    EXPECT_EQ(support::homeMisses(wirelook_out::viewerSetup, wires), "");
    ++shown;
  }
  for (const std::string_view layout : {"", "fixed", "comma"}) {
    for (const fs::path& file : filesIn(corpus / "decks" / layout)) {
      SCOPED_TRACE(file.string());
      const nec::WireList wires = wirelook_in::readCardFile(file.string());
      EXPECT_EQ(support::homeMisses(wirelook_in::viewerSetup, wires), "");
      ++shown;
    }
  }
  EXPECT_GT(shown, 30);
}

// The nine numbers of a "GW" card, by its columns or split at its commas.
using Card = std::array<double, 9>;

Card byColumns(const std::string& line) {
  constexpr std::array<std::pair<int, int>, 9> columns{
      {{2, 3}, {5, 5}, {10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}, {60, 10}, {70, 10}}};
  Card card{};
  for (std::size_t i = 0; i < card.size(); ++i) {
    const auto [start, width] = columns[i];
    if (line.size() > static_cast<std::size_t>(start))
      card[i] = std::stod(line.substr(start, width));
  }
  return card;
}

Card byCommas(const std::string& line) {
  Card card{};
  std::istringstream fields(line.substr(3));
  std::string field;
  for (std::size_t i = 0; i < card.size() && std::getline(fields, field, ','); ++i) {
    card[i] = std::stod(field);
  }
  return card;
}

Card byWords(const std::string& line) {
  Card card{};
  std::istringstream words(line.substr(2));
  for (double& number : card) {
    if (!(words >> number)) break;
  }
  return card;
}

// Row 41 for card 1, each number as the reader stores it.
std::string cardRow(const Card& card) {
  std::string row = platform::pictureForm("####", 1) + platform::pictureForm(" ###", card[0]) +
                    platform::pictureForm(" ###", card[1]);
  for (std::size_t i = 2; i < card.size(); ++i) {
    row += platform::pictureForm(" ###.####", static_cast<float>(card[i]));
  }
  return row;
}

TEST_F(Corpus, EveryDeckOpensInTheDeckViewer) {
  const fs::path decks = support::corpusFolder() / "decks";
  SKIP_WITHOUT_CORPUS(decks);
  struct Layout {
    std::string_view folder;
    Card (*cardOf)(const std::string& line);
  };
  int opened = 0;
  for (const Layout& layout :
       {Layout{"", byWords}, Layout{"fixed", byColumns}, Layout{"comma", byCommas}}) {
    for (const fs::path& file : filesIn(decks / layout.folder)) {
      SCOPED_TRACE(file.string());
      // The "GW" cards after the comments, up to the card that ends the
      // geometry (one deck has a "GW" card after a "GS" card, which is not read).
      const std::vector<std::string> lines = linesOf(file);
      auto line =
          std::ranges::find_if(lines, [](const std::string& l) { return l.starts_with("CE"); });
      std::vector<Card> cards;
      const auto ends = [](const std::string& l) {
        return l.starts_with("GS") || l.starts_with("GE");
      };
      for (line = std::min(line + 1, lines.end()); line != lines.end() && !ends(*line); ++line) {
        if (line->starts_with("GW")) cards.push_back(layout.cardOf(*line));
      }
      ASSERT_FALSE(cards.empty());
      // Every deck opens, also one whose wires all start at the origin (a
      // vertical from the ground).
      EXPECT_EQ(run(wirelook_in::runWirelookIn, "", file.string()), 0);
      EXPECT_EQ(errors(), "");
      EXPECT_EQ(screen().rowText(41), cardRow(cards.front()));
      // "-" shows the last card.
      EXPECT_EQ(run(wirelook_in::runWirelookIn, "-", file.string()), 0);
      EXPECT_EQ(textAt(screen(), 41, 1, 4),
                platform::pictureForm("####", static_cast<double>(cards.size())));
      ++opened;
    }
  }
  EXPECT_GT(opened, 0);
}

// Each deck exists separated by blanks, in the fixed columns and separated
// by commas: all three show the same structure and the same first card.
TEST_F(Corpus, TheThreeLayoutsOfADeckShowTheSameWires) {
  const fs::path decks = support::corpusFolder() / "decks";
  SKIP_WITHOUT_CORPUS(decks);
  int compared = 0;
  for (const fs::path& blank : filesIn(decks)) {
    const fs::path fixed = decks / "fixed" / blank.filename();
    const fs::path comma = decks / "comma" / blank.filename();
    if (!fs::exists(fixed) || !fs::exists(comma)) continue;
    SCOPED_TRACE(blank.filename().string());
    struct Shown {
      int status;
      std::string axisLength, firstCard, lastCard, errors;
    };
    const auto shown = [&](const fs::path& deck) {
      Shown s;
      s.status = run(wirelook_in::runWirelookIn, "", deck.string());
      s.axisLength = screen().rowText(4);
      s.firstCard = screen().rowText(41);
      s.errors = errors();
      run(wirelook_in::runWirelookIn, "-", deck.string());
      s.lastCard = screen().rowText(41);
      return s;
    };
    const Shown expected = shown(blank);
    for (const fs::path& deck : {fixed, comma}) {
      const Shown actual = shown(deck);
      EXPECT_EQ(actual.status, expected.status) << deck;
      EXPECT_EQ(actual.axisLength, expected.axisLength) << deck;
      EXPECT_EQ(actual.firstCard, expected.firstCard) << deck;
      EXPECT_EQ(actual.lastCard, expected.lastCard) << deck;
      EXPECT_EQ(actual.errors, expected.errors) << deck;
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace wirelook
