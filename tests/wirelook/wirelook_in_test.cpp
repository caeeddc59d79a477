// The deck viewer: its picture and card rows, the selection of cards, the
// colour of the wires, a structure without extent and the failures of the
// deck in English.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "wirelook_testing.h"

namespace wirelook_in {
namespace {

using namespace wirelook;

const Lines threeWires =
    deckOf({"GW 11    5       0.0       3.0       0.0       0.0       3.0       4.0      0.01",
            "GW 12    6       0.0       0.0       1.0       2.0       0.0       1.0      0.02",
            "GW 13    7       1.0       1.0       1.0       1.0       2.0       1.0      0.03"});

using DeckViewer = ProgramTest;

TEST_F(DeckViewer, OpensWithTheCardRowsAndWithoutCurrents) {
  ASSERT_EQ(run(runWirelookIn, "", write(threeWires)), 0);
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(screen().rowText(40),
            "CARD TAG SEGS    X1       Y1       Z1       X2       Y2       Z2      RAD");
  EXPECT_EQ(screen().rowText(41),
            "   1  11   5   0.0000   3.0000   0.0000   0.0000   3.0000   4.0000   0.0100");
  EXPECT_EQ(screen().rowText(41).size(), 75u);
  for (const int row : {39, 42, 43}) EXPECT_EQ(screen().rowText(row), "") << row;
  EXPECT_EQ(screen().rowText(24).substr(67), "  +/-,n");
  // No legend: the picture reaches column 67 instead.
  for (int row = 10; row <= 19; ++row) EXPECT_EQ(textAt(screen(), row, 58, 7), "       ") << row;
  const viewer3d::PixelArea& picture = wirelook_in::viewerSetup.pictureArea;
  EXPECT_EQ(screen().pixel(picture.x2, picture.y2), 8);
  EXPECT_EQ(screen().pixel(picture.x2 + 1, picture.y2), 0);
  EXPECT_EQ(screen().pixel(picture.x2, picture.y2 + 1), 0);
}

TEST_F(DeckViewer, PlusAndMinusWrapOverTheCards) {
  struct Case {
    std::string_view keys;
    std::string_view card;  // row 41: card, tag and segment count
  };
  const std::string deck = write(threeWires);
  for (const Case& c :
       {Case{"", "   1  11   5"}, Case{"-", "   3  13   7"}, Case{"--", "   2  12   6"},
        Case{"++", "   3  13   7"}, Case{"+++", "   1  11   5"}, Case{"-+", "   1  11   5"},
        Case{"n2{ENTER}", "   2  12   6"}, Case{"n9{ENTER}", "   3  13   7"},
        Case{"n-4{ENTER}", "   1  11   5"}}) {
    EXPECT_EQ(run(runWirelookIn, c.keys, deck), 0);
    EXPECT_EQ(textAt(screen(), 41, 1, 12), c.card) << c.keys;
  }
}

TEST_F(DeckViewer, LStepsTheColourOfEveryWireButTheHighlightedOne) {
  struct Case {
    std::string_view keys;
    int wireColour;
  };
  const viewer3d::PixelArea& picture = wirelook_in::viewerSetup.pictureArea;
  constexpr int highlight = 12;
  const std::string deck = write(threeWires);
  ASSERT_EQ(run(runWirelookIn, "", deck), 0);
  const int highlighted = countColour(screen(), highlight, picture);
  const int wires = countColour(screen(), 14, picture);
  ASSERT_GT(highlighted, 0);
  ASSERT_GT(wires, 0);
  for (const Case& c : {Case{"l", 15}, Case{"lL", 0}, Case{"lll", 1}}) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(run(runWirelookIn, c.keys, deck), 0);
    EXPECT_EQ(countColour(screen(), 14, picture), 0);
    EXPECT_EQ(countColour(screen(), c.wireColour, picture), wires);
    EXPECT_EQ(countColour(screen(), highlight, picture), highlighted);
  }
}

// The quarter-wave vertical from the ground in each of the three layouts:
// every first end lies at the origin, so its far end measures the view.
TEST_F(DeckViewer, AVerticalFromTheOriginOpensInEveryLayout) {
  for (const std::string_view card :
       {"GW  1   10       0.0       0.0       0.0       0.0       0.0      10.0     0.005",
        "GW,1,10,0,0,0,0,0,10,.005", "GW 1 10 0 0 0 0 0 10 .005"}) {
    SCOPED_TRACE(card);
    EXPECT_EQ(run(runWirelookIn, "", write(deckOf({std::string(card)}))), 0);
    EXPECT_EQ(errors(), "");
    // L = 1.1 x 10, the axes L/4 long.
    EXPECT_EQ(textAt(screen(), 4, 68, 9), "    2.750");
    EXPECT_EQ(screen().rowText(41),
              "   1   1  10   0.0000   0.0000   0.0000   0.0000   0.0000  10.0000   0.0050");
    // The wire reaches from the origin, 5/14 of the picture from its left
    // edge, up to 10/11 of the way to the top of the picture.
    const viewer3d::PixelArea& picture = wirelook_in::viewerSetup.pictureArea;
    EXPECT_EQ(countColour(screen(), 12, picture), 141);
  }
}

TEST_F(DeckViewer, StructureWithoutExtentFailsBeforeThePanel) {
  struct Case {
    std::string_view what;
    Lines deck;
  };
  for (const Case& c :
       {Case{"a wire without length at the origin", deckOf({"GW,1,10,0,0,0,0,0,0,0.01"})},
        Case{"no wire", deckOf({})}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(runWirelookIn, "", write(c.deck)), 1);
    EXPECT_EQ(errors(), "Illegal function call in applyWindow\n");
    EXPECT_EQ(screen().rowText(2), "Illegal function call in applyWindow");
    for (const int row : {4, 14, 24, 40, 41}) EXPECT_EQ(screen().rowText(row), "") << row;
  }
}

TEST_F(DeckViewer, FailuresOfTheDeckAreReportedInEnglish) {
  struct Case {
    Lines deck;
    std::string_view report;
  };
  Lines tooMany;
  for (int i = 0; i <= 10000; ++i) tooMany.push_back("GW,1,1,1,0,0,2,0,0,0.01");
  const Case cases[] = {
      {{"CM no end of the comments"}, "Input past end of file in readCardFile"},
      {{"CE", "GW,1,8,0,0,-1,0,0,1"}, "Input past end of file in readCardFile"},
      {deckOf({"GW,1,32768,0,0,-1,0,0,1,0.01"}), "Overflow in readCardFile"},
      {deckOf({"GW  199999"}), "Overflow in readCardFile"},
      {deckOf(tooMany), "Subscript out of range in readCardFile"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(runWirelookIn, "", write(c.deck)), 1) << c.report;
    EXPECT_EQ(errors(), std::string(c.report) + "\n");
    EXPECT_EQ(screen().rowText(2), c.report);
  }
}

}  // namespace
}  // namespace wirelook_in
