// The structure a deck builds, judged by nec2c: decks of one feature each,
// in each of the three layouts, give the segments of the segmentation table
// that nec2c prints for the same deck; the deck written flat makes nec2c
// build them again; decks that NEC refuses, or that build nothing to show,
// end with a failure that names the card.

#include "nec/geometry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/deck.h"
#include "tests/support/failure.h"
#include "tests/support/nec2c.h"
#include "tests/support/program_run.h"

namespace nec {
namespace {

namespace fs = std::filesystem;
using platform::FailureKind;
using support::Lines;
using support::operator+;

constexpr CardLayout layouts[] = {CardLayout::blankSeparated, CardLayout::fixedColumns,
                                  CardLayout::commaSeparated};

// Every switch case returns a label, and commaSeparated falls through to the return after the
// switch, so every path of this non-void function ends in a return.
const char* nameOf(CardLayout layout) {
  switch (layout) {
    case CardLayout::blankSeparated:
      return "separated by blanks";
    case CardLayout::fixedColumns:
      return "in fixed columns";
    case CardLayout::commaSeparated:
      break;
  }
  return "separated by commas";
}

// A test's name made of `words`: their letters and digits, each word capitalised.
std::string nameFrom(std::string_view words) {
  // Used to name the parameterised tests, so the names must be unique and hold only letters and
  // digits. For example, "copies (GM)" gives "CopiesGM": the blank and the bracket each start a
  // new word, and "M" stays as written. "reflections in two planes (GX 110)" gives
  // "ReflectionsInTwoPlanesGX110".
  std::string name;
  bool wordStarts = true;
  for (const char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      wordStarts = true;
      continue;
    }
    name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStarts = false;
  }
  return name;
}

// The geometry cards between the comments and the "GE" card; after it what
// nec2c needs to print its tables.
Lines deckOf(const Lines& geometry, CardLayout layout = CardLayout::blankSeparated) {
  return Lines{"CM a deck of the geometry tests", "CE"} +
         support::cardsIn(layout, geometry + Lines{"GE 0"}) + Lines{"FR 0 1 0 0 100", "EN"};
}

struct FeatureDeck {
  const char* what;
  Lines geometry;
};

// Wires off every plane of reflection, one of tag 0.
const Lines offThePlanes = {"GW 1 5 0.5 0.5 0.5 1 1 1 0.01", "GW 0 3 0.5 1 0.5 1 1 1.5 0.01",
                            "GW 2 2 1 0.5 2 1.5 0.5 2 0.02"};

// Each entry runs through both Judged tests. Descriptions must differ even after nameFrom drops
// their punctuation.
const FeatureDeck featureDecks[] = {
    {"straight wires", {"GW 1 7 0 0 -1 0.3 0.2 1.5 0.01", "GW 2 1 1 1 1 2 0 0 0.002"}},
    {"a wire of no segments, then one", {"GW 1 0 0 0 0 1 1 1 0.01", "GW 2 3 0 0 1 1 0 1 0.01"}},
    {"a taper of lengths and radii (GC)",
     {"GW 2 6 0 0 0 1 2 3 0", "GC 0 0 1.3 0.01 0.02", "GW 3 4 0 1 0 0 1 2 0.01"}},
    {"a taper of radii only (GC)", {"GW 3 5 0 0 0 0 0 2 0", "GC 0 0 1 0.02 0.01"}},
    // An arc written whole, as NEC's tools write every card, so that its words
    // decide the layout.
    {"an arc first (GA)", {"GA 1 7 2 -30 200 0.01 0 0 0", "GW 2 3 0 0 0 0 0 1 0.01"}},
    {"a helix (GH)", {"GH 1 16 0.5 2 0.3 0.3 0.3 0.3 0.01"}},
    {"a helix wound the other way, elliptic", {"GH 2 12 0.7 -2 0.5 0.3 0.5 0.3 0.01"}},
    {"a cone of a helix, second radii of 0", {"GH 3 20 0.7 2.5 0.5 0 0.8 0 0.01"}},
    {"a cone of a helix wound the other way", {"GH 4 9 -0.7 -2 0.5 0.3 0.8 0.6 0.01"}},
    {"a move with a tag increment (GM)", offThePlanes + Lines{"GM 3 0 10 20 30 1 2 3 0"}},
    {"copies (GM)", offThePlanes + Lines{"GM 3 2 10 20 30 1 2 3 0"}},
    {"copies from a starting tag (GM)", offThePlanes + Lines{"GM 3 2 10 20 30 1 2 3 2"}},
    {"a move from a starting tag of 1.6 (GM)",
     offThePlanes + Lines{"GW 4 2 3 3 3 3 3 4 0.01", "GM 5 0 0 90 0 0 0 1 1.6"}},
    {"copies turned about z (GR)", offThePlanes + Lines{"GR 7 5"}},
    {"one structure turned about z (GR)", offThePlanes + Lines{"GR 2 1"}},
    {"a reflection in the x-y plane (GX 1)", offThePlanes + Lines{"GX 5 1"}},
    {"a reflection in the x-z plane (GX 10)", offThePlanes + Lines{"GX 5 10"}},
    {"a reflection in the y-z plane (GX 100)", offThePlanes + Lines{"GX 5 100"}},
    {"reflections in two planes (GX 110)", offThePlanes + Lines{"GX 5 110"}},
    {"reflections in two planes (GX 101)", offThePlanes + Lines{"GX 5 101"}},
    {"reflections in two planes (GX 11)", offThePlanes + Lines{"GX 5 11"}},
    {"reflections in three planes (GX 111)", offThePlanes + Lines{"GX 5 111"}},
    {"a wire touching the plane it is reflected in", {"GW 1 3 0 0 0 1 0 1 0.01", "GX 1 1"}},
    {"a scale of what comes before (GS)",
     offThePlanes + Lines{"GS 0 0 0.0254", "GW 3 2 0 0 0 0 1 0 0.001", "GS 0 0 2"}},
    {"patches, which build no segment",
     {"SP 0 0 1 1 1 0 0 0.1 0", "GW 5 3 1 0 1 1 0 2 0.01", "GX 1 100"}},
    {"every card at once",
     {"GA 1 8 7 -90 90 0.03 0 0 0", "GR 0 4", "GM 0 0 0 0 0 0 0 17.8 1",
      "GH 2 30 1.03 10.3 1.15 1.15 1.15 1.15 0.03", "GM 0 0 0 0 0 -3 0 0 2",
      "GW 3 3 -1.85 0 10.3 0 0 10.3 0.03", "GM 0 2 0 0 120 0 0 0 2",
      "GW 4 1 0 0 10.3 0 0 10.8 0.05", "GW 5 4 0 0 11 0 0 12 0", "GC 0 0 0.8 0.02 0.01",
      "GS 0 0 0.5"}},
};

class Judged : public support::FolderTest, public ::testing::WithParamInterface<FeatureDeck> {
 protected:
  // nec2c is found once for each test. Without it, every test in the suite is skipped rather than
  // failed.
  void SetUp() override {
    nec2c_ = support::findNec2c();
    if (!nec2c_) GTEST_SKIP() << "nec2c is not installed (scripts/setup test installs it)";
  }

  // nec2c's segmentation table of the deck written as `name`.
  std::vector<support::TabledSegment> tableOf(const std::string& name) const {
    // A nonzero exit status is reported, but the listing is still parsed. A deck that nec2c could
    // not build then shows up as an empty table in the caller.
    const support::Nec2cRun run = support::runNec2c(*nec2c_, name, folder().path());
    EXPECT_EQ(run.status, 0) << name;
    return support::segmentationTable(support::linesOf(run.listing));
  }

 private:
  std::optional<fs::path> nec2c_;
};

// nec2c reads only the blank-separated deck. The same cards, read in each of the three layouts,
// must give the segments of that one table.
TEST_P(Judged, TheSegmentsAreNec2cs) {
  const auto table = tableOf(write(deckOf(GetParam().geometry), "\n", "feature.nec"));
  // Stops here so that an empty table is never used as the reference for the layouts.
  ASSERT_FALSE(table.empty());
  for (const CardLayout layout : layouts) {
    SCOPED_TRACE(nameOf(layout));
    const Geometry geometry =
        readGeometry(text(deckOf(GetParam().geometry, layout), "\n", "layout.nec"));
    EXPECT_TRUE(support::sameSegments(table, wireListOf(geometry)));
  }
}

TEST_P(Judged, TheFlatDeckMakesNec2cBuildTheSameSegments) {
  const platform::TextSource deck = text(deckOf(GetParam().geometry), "\n", "feature.nec");
  const Geometry geometry = readGeometry(deck);
  {
    std::ofstream flat(folder().file("flat.nec"));
    if (geometry.patchLine != 0) {
      EXPECT_FAILURE(writeFlatDeck(deck, geometry, flat), FailureKind::geometryError,
                     "patch card on line 3: patches are not written as cards");
      return;
    }
    writeFlatDeck(deck, geometry, flat);
  }
  const auto table = tableOf(folder().file("flat.nec"));
  EXPECT_TRUE(support::sameSegments(table, wireListOf(geometry)));
  // Round trip: the flat deck, read back by readGeometry, must build the same segments as the
  // original deck.
  EXPECT_TRUE(support::sameSegments(table, wireListOf(readGeometry(folder().file("flat.nec")))));
}

INSTANTIATE_TEST_SUITE_P(Decks, Judged, ::testing::ValuesIn(featureDecks),
                         [](const auto& deck) { return nameFrom(deck.param.what); });

using DeckGeometry = support::FolderTest;

TEST_F(DeckGeometry, TheFlatDeckKeepsItsCommentsAndTheCardsAfterTheGeometry) {
  const Lines deck = {"CM a dipole and its copy",
                      "CM  with a taper",
                      "CE the end of the comments",
                      "GW 1 4 0 0 -1 0 0 1 0.001",
                      "GM 1 1 0 0 0 0.5 0 0 0",
                      "GW 3 2 0 1 0 0 2 0 0",
                      "GC 0 0 1 0.01 0.02",
                      "GE 1",
                      "EX 0 1 2 0 1 0",
                      "  a line as it was",
                      "EN"};
  // The deck is written with CRLF line ends, and the expected output uses "\n" only. Comments,
  // "GE" and every later line are copied verbatim, including the indented free-text line.
  const platform::TextSource file = text(deck, "\r\n", "deck.nec");
  std::ostringstream flat;
  writeFlatDeck(file, readGeometry(file), flat);
  // GM 1 1 with x shift 0.5 adds a copy tagged 1 + 1 = 2 at x = 0.5. It copies only GW 1, because
  // the GM card comes before GW 3. The GC card with ratio 1 splits the 1 m wire 3 into two 0.5 m
  // segments, with radius 0.01 on the first and 0.02 on the second.
  EXPECT_EQ(flat.str(),
            "CM a dipole and its copy\n"
            "CM  with a taper\n"
            "CE the end of the comments\n"
            "GW 1 4 0 0 -1 0 0 1 0.001\n"
            "GW 2 4 0.5 0 -1 0.5 0 1 0.001\n"
            "GW 3 1 0 1 0 0 1.5 0 0.01\n"
            "GW 3 1 0 1.5 0 0 2 0 0.02\n"
            "GE 1\n"
            "EX 0 1 2 0 1 0\n"
            "  a line as it was\n"
            "EN\n");
}

TEST_F(DeckGeometry, ThePatchesOfADeckAreNotWrittenFlat) {
  const platform::TextSource file =
      text(deckOf({"GW 1 4 0 0 -1 0 0 1 0.001", "SM 2 2 0 0 0 1 0 0", "SC 0 0 1 1 0"}), "\n",
           "deck.nec");
  const Geometry geometry = readGeometry(file);
  EXPECT_EQ(geometry.segments.size(), 4u);
  EXPECT_EQ(geometry.patchLine, 4);
  std::ostringstream flat;
  EXPECT_FAILURE(writeFlatDeck(file, geometry, flat), FailureKind::geometryError,
                 "patch card on line 4: patches are not written as cards");
  // The failure comes before any output: not even the comment lines are written.
  EXPECT_EQ(flat.str(), "");
}

TEST_F(DeckGeometry, TheFirstGeometryCardDecidesTheLayout) {
  // The arc's commas choose the layout; the wire's blanks, had it decided,
  // would have read the arc as one word and built no arc.
  const Lines deck = {"CE", "GA,1,4,1,-90,90,.01", "GW 2 3 0 0 1 0 0 2 .01", "GE"};
  const Geometry geometry = readGeometry(text(deck, "\n", "deck.nec"));
  // The arc builds 4 segments from z = -1 to z = 1, and the wire adds 3 more. The wire's first
  // segment is index 4 and it ends at z = 2. The arc's end is checked to 1e-15 because it is
  // computed with sines and cosines.
  ASSERT_EQ(geometry.segments.size(), 7u);
  EXPECT_DOUBLE_EQ(geometry.segments[0].z1, -1);
  EXPECT_NEAR(geometry.segments[3].z2, 1, 1e-15);
  EXPECT_EQ(geometry.segments[4].tag, 2);
  EXPECT_DOUBLE_EQ(geometry.segments[6].z2, 2);
}

// `where` is the text the failure must carry. Line numbers in it count from deckOf's two comment
// lines.
struct RefusedDeck {
  const char* what;
  Lines geometry;
  FailureKind kind;
  const char* where;
};

// The capacity cases work from geometryCapacity, which ExactlyTheCapacityIsHeld shows to be 10000
// segments. GW 10001 exceeds it directly. "GM 1 5000" on 2 segments gives 2 × 5001 = 10002. "GX 1
// 11" doubles 5000 segments twice, giving 20000. For the tag case, the last copy's tag is 1 + 40 ×
// 999 = 39961, which is above 32767. In the "across the plane" case, the second wire's three
// segments span z = -1 to 1, so its middle segment (segment 5 overall) runs from -1/3 to 1/3 and
// crosses z = 0.
const RefusedDeck refusedDecks[] = {
    {"a file of another program",
     {"GF 0"},
     FailureKind::geometryError,
     "GF card on line 3: it reads a file of another program"},
    {"a negative segment count",
     {"GW 1 -2 0 0 0 1 1 1 0.01"},
     FailureKind::geometryError,
     "GW card on line 3: a negative segment count"},
    {"a radius of 0 and no taper card",
     {"GW 1 2 0 0 0 1 1 1 0", "GW 2 2 0 0 0 1 1 2 0.01"},
     FailureKind::geometryError,
     "GW card on line 3: a radius of 0 without a \"GC\" card of two radii after it"},
    {"a taper card with a radius of 0",
     {"GW 1 2 0 0 0 1 1 1 0", "GC 0 0 1 0 0.01"},
     FailureKind::geometryError,
     "GW card on line 3: a radius of 0 without a \"GC\" card of two radii after it"},
    {"an arc of zero radius",
     {"GA 1 4 0 0 90 0.01 0 0 0"},
     FailureKind::geometryError,
     "GA card on line 3: an arc of zero radius"},
    {"an arc of more than a turn",
     {"GA 1 4 1 0 400 0.01 0 0 0"},
     FailureKind::geometryError,
     "GA card on line 3: an arc of more than 360 degrees"},
    {"a helix of zero turns",
     {"GH 1 4 0 2 0.5 0.5 0.5 0.5 0.01"},
     FailureKind::geometryError,
     "GH card on line 3: a helix of zero turns"},
    {"a helix of zero length",
     {"GH 1 4 1 0 0.5 0.5 0.5 0.5 0.01"},
     FailureKind::geometryError,
     "GH card on line 3: a helix of zero length"},
    {"a starting tag no segment has",
     {"GW 1 3 0 0 1 1 0 1 0.01", "GM 1 1 0 0 0 1 0 0 5"},
     FailureKind::geometryError,
     "GM card on line 4: no segment has the tag 5"},
    {"a negative number of copies",
     {"GW 1 3 0 0 1 1 0 1 0.01", "GM 1 -1 0 0 0 1 0 0 0"},
     FailureKind::geometryError,
     "GM card on line 4: a negative number of copies"},
    {"a rotation into no structure",
     {"GW 1 3 1 0 1 1 0 2 0.01", "GR 1 0"},
     FailureKind::geometryError,
     "GR card on line 4: no structure to make"},
    {"a reflection in no plane",
     {"GW 1 3 0 0 1 1 0 1 0.01", "GX 1 0"},
     FailureKind::geometryError,
     "GX card on line 4: it names no plane"},
    {"a wire in the plane of reflection",
     {"GW 1 3 0 0 1 1 0 1 0.01", "GX 1 10"},
     FailureKind::geometryError,
     "GX card on line 4: segment 1 lies in the plane of reflection"},
    {"a wire across the plane of reflection",
     {"GW 1 3 0 0 1 1 0 1 0.01", "GW 2 3 0 1 -1 0 1 1 .01", "GX 1 1"},
     FailureKind::geometryError,
     "GX card on line 5: segment 5 lies in the plane of reflection"},
    {"a scale of zero",
     {"GW 1 3 0 0 1 1 0 1 0.01", "GS 0 0 0"},
     FailureKind::geometryError,
     "GS card on line 4: a scale of zero"},
    {"an infinite field",
     {"GW 1 3 0 0 1e999 1 0 1 0.01"},
     FailureKind::overflow,
     "GW card on line 3"},
    {"a scale beyond single precision",
     {"GW 1 3 0 0 1e30 1 0 1 0.01", "GS 0 0 1e20"},
     FailureKind::overflow,
     "GS card on line 4"},
    {"a tag beyond 16 bits",
     {"GW 1 1 0 0 1 1 0 1 0.01", "GM 999 40 0 0 0 1 0 0 0"},
     FailureKind::overflow,
     "GM card on line 4"},
    {"a wire of more segments than the capacity",
     {"GW 1 10001 0 0 0 1 1 1 0.01"},
     FailureKind::subscriptOutOfRange,
     "GW card on line 3"},
    {"more copies than the capacity",
     {"GW 1 2 0 0 0 1 1 1 0.01", "GM 1 5000 0 0 0 0 0 1 0"},
     FailureKind::subscriptOutOfRange,
     "GM card on line 4"},
    {"the most copies a card can ask for",
     {"GW 1 1 1 0 0 1 1 1 0.01", "GR 1 32767"},
     FailureKind::subscriptOutOfRange,
     "GR card on line 4"},
    {"reflections beyond the capacity",
     {"GW 1 5000 1 1 1 2 2 2 0.01", "GX 1 11"},
     FailureKind::subscriptOutOfRange,
     "GX card on line 4"},
};

class Refused : public support::FolderTest, public ::testing::WithParamInterface<RefusedDeck> {};

// Each refused deck must give the same kind and text in all three layouts, because the line count
// does not depend on the layout.
TEST_P(Refused, EndsWithAFailureAtTheCard) {
  for (const CardLayout layout : layouts) {
    SCOPED_TRACE(nameOf(layout));
    const platform::TextSource deck = text(deckOf(GetParam().geometry, layout), "\n", "deck.nec");
    EXPECT_FAILURE(readGeometry(deck), GetParam().kind, GetParam().where);
  }
}

INSTANTIATE_TEST_SUITE_P(Decks, Refused, ::testing::ValuesIn(refusedDecks),
                         [](const auto& deck) { return nameFrom(deck.param.what); });

TEST_F(DeckGeometry, ExactlyTheCapacityIsHeld) {
  // 5000 segments plus one copy is exactly 10000, and both the geometry and the wire list keep
  // them all. One more segment would be refused, as in the GW 10001 case.
  const Geometry geometry = readGeometry(
      text(deckOf({"GW 1 5000 0 0 0 1 1 1 0.01", "GM 1 1 0 0 0 0 0 2 0"}), "\n", "deck.nec"));
  EXPECT_EQ(geometry.segments.size(), std::size_t{geometryCapacity});
  EXPECT_EQ(wireListOf(geometry).count, geometryCapacity);
}

TEST_F(DeckGeometry, ADeckWithoutItsEndCardEndsPastTheEndOfTheFile) {
  // Neither deck reaches an "EN" card. The second deck never even closes its comments with "CE".
  // The reader runs past the last line in both cases.
  EXPECT_FAILURE(readGeometry(text({"CE", "GW 1 3 0 0 1 1 0 1 0.01"}, "\n", "deck.nec")),
                 FailureKind::inputPastEnd, "readGeometry");
  EXPECT_FAILURE(readGeometry(text({"CM no end of the comments"}, "\n", "deck.nec")),
                 FailureKind::inputPastEnd, "readGeometry");
}

}  // namespace
}  // namespace nec
