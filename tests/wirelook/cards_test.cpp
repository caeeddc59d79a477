// The card reader: which cards are wires, the three layouts, the rounding of
// the integer fields, the extent, the capacity and the failures.

#include "wirelook-in/cards.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/failure.h"
#include "wirelook_testing.h"

namespace wirelook_in {
namespace {

using namespace wirelook;
using platform::FailureKind;

// A wire as the deck means it; the reals compare exactly, being the single
// values nearest to the same decimals.
struct Wire {
  int tag, segmentCount;
  float x1, y1, z1, x2, y2, z2, radius;
  friend bool operator==(const Wire&, const Wire&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Wire& w) {
    return out << w.tag << " " << w.segmentCount << " (" << w.x1 << ", " << w.y1 << ", " << w.z1
               << ") (" << w.x2 << ", " << w.y2 << ", " << w.z2 << ") " << w.radius;
  }
};

Wire wireOf(const nec::WireSegment& s) {
  return {s.tag, s.segmentCount, s.x1, s.y1, s.z1, s.x2, s.y2, s.z2, s.radius};
}

// Tag in columns 3 to 5, segment count in 6 to 10, then seven fields of ten.
const std::string exactCard =
    "GW  1    8      0.00      0.00     -1.00      0.00      0.00      1.00     0.001";
const Wire dipole{1, 8, 0, 0, -1, 0, 0, 1, 0.001f};

// The dipole with another tag, in either layout.
std::string byColumns(int tag) {
  return "GW" + printed("%3.0f", tag) + exactCard.substr(5);
}
std::string byCommas(int tag) {
  return "GW," + std::to_string(tag) + ",8,0,0,-1,0,0,1,0.001";
}

class CardFile : public support::FolderTest {
 protected:
  nec::WireList read(const Lines& deck, std::string_view lineEnd = "\n") {
    return readCardFile(text(deck, lineEnd, "deck.nec"));
  }
};

TEST_F(CardFile, OneCardInEachLayout) {
  struct Case {
    std::string_view what;
    Lines cards;
    Wire wire;
    float extentSquared;
  };
  const Case cases[] = {
      {"exact columns", {exactCard}, dipole, 1},
      {"separated by commas", {"GW,1,8,0,0,-1,0,0,1,0.001"}, dipole, 1},
      {"a comma in the last position only", {exactCard + ","}, dipole, 1},
      {"a blank after the name", {"GW ,1,8,0,0,-1,0,0,1,0.001"}, dipole, 1},
      {"items across a line end", {"GW,1,8,0,0,-1", "0,0,1,0.001"}, dipole, 1},
      // A comma at the end of a line closes one more, empty, item: the numbers
      // after it come one place later.
      {"a comma ending a line", {"GW,1,8,0,0,-1,", "0,0,1"}, {1, 8, 0, 0, -1, 0, 0, 0, 1}, 1},
      {"separated by blanks", {"GW 1 8 0 0 -1 0 0 1 .001"}, dipole, 1},
      {"separated by tabs", {"GW\t1\t8\t0\t0\t-1\t0\t0\t1\t.001"}, dipole, 1},
      {"blanks as today's tools write them",
       {"GW     1     8   0.00000E+00  0.00000E+00 -1.00000E+00  0.00000E+00  0.00000E+00"
        "  1.00000E+00  1.00000E-03"},
       dipole,
       1},
      {"blanks and a comma in the last position", {"GW 1 8 0 0 -1 0 0 1 .001,"}, dipole, 1},
      // Words after the ninth number are passed over; missing ones read as 0.
      {"blanks and a trailing word", {"GW 1 8 0 0 -1 0 0 1 .001 wire"}, dipole, 1},
  };
  for (const Case& c : cases) {
    for (const std::string_view lineEnd : {"\n", "\r\n"}) {
      SCOPED_TRACE(::testing::Message() << c.what << (lineEnd == "\n" ? ", LF" : ", CR LF"));
      const nec::WireList list = read(deckOf(c.cards), lineEnd);
      ASSERT_EQ(list.count, 1);
      EXPECT_EQ(wireOf(list.at(1)), c.wire);
      EXPECT_FLOAT_EQ(list.extentSquared, c.extentSquared);
    }
  }
}

TEST_F(CardFile, WhichCardsAreWires) {
  struct Case {
    std::string_view what;
    Lines deck;
    std::vector<int> tags;
  };
  const Case cases[] = {
      {"cards before CE are comments", {byColumns(1), byCommas(2), "CE", byColumns(3), "GE"}, {3}},
      {"CE with a text after it", {"CM x", "CE --- End ---", byColumns(1), "GE"}, {1}},
      {"other cards are passed over",
       {"CE", byColumns(1), "GM  0    0", "GX  2  110", byColumns(2), "GE"},
       {1, 2}},
      {"GS ends the columns", {"CE", byColumns(1), "GS  0    0   1.0", byColumns(2), "GE"}, {1}},
      {"GS ends the items", {"CE", byCommas(1), "GS,0,0,1", byCommas(2), "GE"}, {1}},
      {"GE 0 ends the columns", {"CE", byColumns(1), "GE 0", byColumns(2), "GE"}, {1}},
      // An item ends at a comma or a line end only.
      {"GE 0 and GE;0 do not end the items",
       {"CE", byCommas(1), "GE 0", byCommas(2), "GE;0", byCommas(3), "GE,0", byCommas(4), "GE"},
       {1, 2, 3}},
      {"GE alone ends the items", {"CE", byCommas(1), "GE", byCommas(2), "GE"}, {1}},
      {"GW 1,8, is no wire",
       {"CE", byCommas(1), "GW 2,8,0,0,-1,0,0,1,0.001", byCommas(3), "GE"},
       {1, 3}},
      {"SP is skipped item by item",
       {"CE", byCommas(1), "SP,0,0,1,2,3", byCommas(2), "GE"},
       {1, 2}},
      {"names have case", {"CE", byColumns(1), "gw  2    8", "GE"}, {1}},
      {"names have case in items", {"CE", byCommas(1), "gw,2,8,0,0,0,0,0,0,0", "GE"}, {1}},
      // A later card with commas is read by columns, where ",2," holds no number.
      {"the first card decides: columns", {"CE", byColumns(1), byCommas(2), "GE"}, {1, 0}},
      // A card without commas is one item, not a name.
      {"the first card decides: items", {"CE", byCommas(1), byColumns(2), "GE"}, {1}},
      {"a semicolon selects the items", {"CE", byColumns(1) + "; ", "GE"}, {}},
      {"no wire at all", {"CE", "GE"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const nec::WireList list = read(c.deck);
    std::vector<int> tags;
    for (int i = 1; i <= list.count; ++i) tags.push_back(list.at(i).tag);
    EXPECT_EQ(tags, c.tags);
  }
}

// The first "GW" card is in the fixed columns unless it has ten words or
// more that do not keep to the fields 1-2, 3-5, 6-10, 11-20, ..., 71-80.
TEST_F(CardFile, TheFirstCardTellsColumnsFromBlanks) {
  struct Case {
    std::string_view what;
    std::string card;
    Wire wire;
  };
  const Case cases[] = {
      {"the exact columns", exactCard, dipole},
      // Two numbers touch across a field boundary: nine words, still columns.
      {"numbers touching across a field",
       "GW  1    8-1.2345678-2.3456789     -1.00      0.00      0.00      1.00     0.001",
       {1, 8, -1.2345678f, -2.3456789f, -1, 0, 0, 1, 0.001f}},
      // Words from column 81 on are not looked at.
      {"a note beyond column 80", exactCard + "   first wire (centre fed)", dipole},
      {"a tab after column 80", exactCard + "\tnote", dipole},
      // x1 runs from the field 11-20 into the next: by columns it would
      // read 1.5 and y1 12.5.
      {"a word crossing a field end",
       Line()
           .at(1, "GW")
           .at(5, "1")
           .at(10, "8")
           .at(16, "1.5E+01")
           .at(27, "2.5")
           .at(36, "-1.00")
           .at(47, "0.00")
           .at(57, "0.00")
           .at(67, "1.00")
           .at(76, "0.001"),
       {1, 8, 15, 2.5f, -1, 0, 0, 1, 0.001f}},
      // "8" and "0" both begin in the field 6-10, which by columns reads 80.
      {"two words in one field", "GW  1 8  0 0 -1 0 0 1 .001", dipole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const nec::WireList list = read(deckOf({c.card}));
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(wireOf(list.at(1)), c.wire);
  }
}

// In the blank-separated layout every "GW" card is one line, its numbers its
// words after the card name; the other cards as in the columns.
TEST_F(CardFile, BlankSeparatedDecks) {
  struct Case {
    std::string_view what;
    Lines deck;
    std::vector<Wire> wires;
  };
  const Case cases[] = {
      {"later cards keep the layout, however short",
       deckOf({"GW 1 8 0 0 -1 0 0 1 .001", "GW 2 4 3 4", "GW 3 5 1 2 3 4 5 6 .002 more words"}),
       {dipole, {2, 4, 3, 4, 0, 0, 0, 0, 0}, {3, 5, 1, 2, 3, 4, 5, 6, 0.002f}}},
      {"other cards and GS as in the columns",
       {"CM comments", "CE", "GW 1 8 0 0 -1 0 0 1 .001", "GM 0 0 0 0 90", "SP 0 0 1 2 3",
        "GS 0 0 1", "GW 2 8 0 0 -1 0 0 1 .001", "GE"},
       {dipole}},
      {"integers rounded half to even",
       deckOf({"GW 12.5 8.5 0 0 -1 0 0 1 .001", "GW 13.5 9.5 0 0 -1 0 0 1 .001"}),
       {{12, 8, 0, 0, -1, 0, 0, 1, 0.001f}, {14, 10, 0, 0, -1, 0, 0, 1, 0.001f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const nec::WireList list = read(c.deck);
    std::vector<Wire> wires;
    for (int i = 1; i <= list.count; ++i) wires.push_back(wireOf(list.at(i)));
    EXPECT_EQ(wires, c.wires);
  }
}

TEST_F(CardFile, IntegerFieldsRoundHalfToEven) {
  struct Case {
    std::string card;
    int tag, segmentCount;
  };
  const Case cases[] = {
      {"GW,12.5,8.5,0,0,-1,0,0,1,0.001", 12, 8},
      {"GW,13.5,9.5,0,0,-1,0,0,1,0.001", 14, 10},
      {"GW,-2.5,32767.4,0,0,-1,0,0,1,0.001", -2, 32767},
      {"GW2.5  7.5" + exactCard.substr(10), 2, 8},
      {"GW3.5 -7.5" + exactCard.substr(10), 4, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    const nec::WireList list = read(deckOf({c.card}));
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.at(1).tag, c.tag);
    EXPECT_EQ(list.at(1).segmentCount, c.segmentCount);
  }
}

TEST_F(CardFile, ExtentIsTakenFromFirstEndsOnly) {
  struct Case {
    Lines cards;
    float extentSquared;
  };
  const Case cases[] = {
      {{"GW  1    1       3.0       4.0       0.0      30.0      40.0      50.0     0.001",
        "GW  2    1       0.0       0.0       1.0       0.0       0.0     100.0     0.001"},
       25},
      {{"GW,1,1,3,4,0,30,40,50,0.001", "GW,2,1,0,0,1,0,0,100,0.001"}, 25},
      {{"GW,1,1,0,0,0,0,0,10,0.001"}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(read(deckOf(c.cards)).extentSquared, c.extentSquared);
  }
}

TEST_F(CardFile, FailuresOfTheDeck) {
  struct Case {
    std::string_view what;
    Lines deck;
    FailureKind kind;
  };
  const Case cases[] = {
      {"an empty file", {}, FailureKind::inputPastEnd},
      {"no CE card", {"CM", byColumns(1), "GE"}, FailureKind::inputPastEnd},
      {"no GE by columns", {"CE", byColumns(1)}, FailureKind::inputPastEnd},
      {"no GE by items", {"CE", byCommas(1)}, FailureKind::inputPastEnd},
      {"the end inside the nine numbers", {"CE", "GW,1,8,0,0,-1"}, FailureKind::inputPastEnd},
      {"a tag beyond 16 bits by items", deckOf({"GW,32768,8,0,0,-1,0,0,1,0.001"}),
       FailureKind::overflow},
      {"a tag below 16 bits by items", deckOf({"GW,-32769,8,0,0,-1,0,0,1,0.001"}),
       FailureKind::overflow},
      {"a segment count beyond 16 bits by items", deckOf({"GW,1,40000,0,0,-1,0,0,1,0.001"}),
       FailureKind::overflow},
      {"a segment count beyond 16 bits by columns", deckOf({"GW  140000" + exactCard.substr(10)}),
       FailureKind::overflow},
      {"a tag beyond 16 bits by columns", deckOf({"GW1E9" + exactCard.substr(5)}),
       FailureKind::overflow},
      {"an end beyond the single range", deckOf({"GW,1,8,1E39,0,-1,0,0,1,0.001"}),
       FailureKind::overflow},
      {"a tag beyond 16 bits by blanks", deckOf({"GW 32768 8 0 0 -1 0 0 1 .001"}),
       FailureKind::overflow},
      {"a segment count below 16 bits by blanks", deckOf({"GW 1 -32769 0 0 -1 0 0 1 .001"}),
       FailureKind::overflow},
      {"no GE by blanks", {"CE", "GW 1 8 0 0 -1 0 0 1 .001"}, FailureKind::inputPastEnd},
  };
  for (const Case& c : cases) {
    EXPECT_FAILURE(read(c.deck), c.kind, "readCardFile") << c.what;
  }
  EXPECT_FAILURE(readCardFile(missing()), FailureKind::fileNotFound, "readCardFile");
  EXPECT_FAILURE(readCardFile(""), FailureKind::badFileName, "readCardFile");
}

TEST_F(CardFile, HoldsTenThousandCardsAndRefusesMore) {
  struct Case {
    std::string (*card)(int tag);
    int cards;
    std::optional<FailureKind> failure;
  };
  for (const Case& c : {Case{byColumns, cardCapacity, std::nullopt},
                        Case{byColumns, cardCapacity + 1, FailureKind::subscriptOutOfRange},
                        Case{byCommas, cardCapacity + 1, FailureKind::subscriptOutOfRange}}) {
    Lines cards;
    for (int i = 1; i <= c.cards; ++i) cards.push_back(c.card(i % 1000));
    std::optional<nec::WireList> list;
    EXPECT_EQ(support::failureOf([&] { list.emplace(read(deckOf(cards))); }), c.failure) << c.cards;
    if (list) {
      EXPECT_EQ(list->count, cardCapacity);
      EXPECT_EQ(list->at(cardCapacity).tag, 0);
      EXPECT_EQ(list->at(cardCapacity - 1).tag, 999);
    }
  }
}

}  // namespace
}  // namespace wirelook_in
