// The deck viewer's second view, the segments that the deck builds: its
// rows, the key E between the views, the names of the views in the title,
// the failures of a deck that NEC refuses, the capacity, and the deck
// written flat.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "nec/geometry.h"
#include "tests/support/hint_log.h"
#include "wirelook_testing.h"

namespace wirelook_in {
namespace {

using namespace wirelook;
using support::screenDifference;

// Three segments along z from z = 1 and a copy of them 2 along x, tag 2.
const Lines copiedWire = deckOf({"GW 1 3 0 0 1 0 0 4 .01", "GM 1 1 0 0 0 2 0 0 0"});
// The same segments as three cards.
const Lines plainWires = deckOf({"GW 1 3 0 0 1 0 0 4 .01", "GW 2 3 2 0 1 2 0 4 .01"});
// A deck whose reflection names no plane.
const Lines refusedByNec = deckOf({"GW 1 3 0 0 1 0 0 4 .01", "GX 1 0"});

// Prefixing the command tail with the option makes the deck viewer open on the segments its deck
// builds instead of on its cards; the deck's path after it is passed on unchanged.
std::string expanded(std::string_view deck) {
  return "--expanded " + std::string(deck);
}

using ExpandedView = ProgramTest;

// copiedWire builds six segments: tag 1 as segments 1 to 3 at x = 0 and its GM copy as tag 2,
// segments 4 to 6 at x = 2. Worked through the cases, "-" from segment 1 wraps to 6, "+++" reaches
// 4, the first copied segment from z = 1 to 2, "n99" stops at the last, 6, and "n-3" stops at 1,
// so the following "+" shows 2.
TEST_F(ExpandedView, ItsRowsAreThoseOfAListingsSegments) {
  struct Case {
    std::string_view keys;
    std::string_view row;  // row 41
  };
  const std::string deck = expanded(write(copiedWire, "\n", "deck.nec"));
  for (const Case& c : {
           Case{"", "   1   1   0.0000   0.0000   1.0000   0.0000   0.0000   2.0000   0.0100"},
           Case{"-", "   6   2   2.0000   0.0000   3.0000   2.0000   0.0000   4.0000   0.0100"},
           Case{"+++", "   4   2   2.0000   0.0000   1.0000   2.0000   0.0000   2.0000   0.0100"},
           Case{"n5{ENTER}",
                "   5   2   2.0000   0.0000   2.0000   2.0000   0.0000   3.0000   0.0100"},
           Case{"n99{ENTER}",
                "   6   2   2.0000   0.0000   3.0000   2.0000   0.0000   4.0000   0.0100"},
           Case{"n-3{ENTER}+",
                "   2   1   0.0000   0.0000   2.0000   0.0000   0.0000   3.0000   0.0100"},
       }) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(run(runWirelookIn, c.keys, deck), 0);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(screen().rowText(40),
              "SEG#  TAG    X1       Y1       Z1       X2       Y2       Z2      RAD");
    EXPECT_EQ(screen().rowText(41), c.row);
    // Only the header and the one data row are printed at the picture's foot; the rows around them
    // stay blank.
    for (const int row : {39, 42, 43}) EXPECT_EQ(screen().rowText(row), "") << row;
    EXPECT_EQ(screen().rowText(24).substr(67), "  +/-,n");
  }
  // The number is asked for with the viewers' prompt.
  ASSERT_EQ(run(runWirelookIn, "n", deck), 0);
  EXPECT_EQ(textAt(screen(), 20, 10, 22), "Enter segment number? ");
}

// Pressing E, in either case, must give exactly the screen of a fresh expanded start given all the
// other keys, so the keys before E carry over into the new view. A second E must likewise give the
// cards view as though neither E had been pressed.
TEST_F(ExpandedView, EShowsTheOtherViewAsAFreshStartOfItAfterTheSameKeys) {
  const std::string deck = write(copiedWire, "\n", "deck.nec");
  struct Case {
    std::string before, after;  // the keys before and after E
  };
  for (const Case& c : {Case{"", ""}, Case{"{RIGHT}{PGUP}6+l", "{DOWN}"}, Case{"n4{ENTER}sb", "-x"},
                        Case{"{PGDN}{PGDN}3", "n2{ENTER}"}}) {
    SCOPED_TRACE(c.before + "E" + c.after);
    for (const char* e : {"E", "e"}) {
      ASSERT_EQ(run(runWirelookIn, c.before + e + c.after, deck), 0);
      const platform::Screen switched = screen();
      ASSERT_EQ(run(runWirelookIn, c.before + c.after, expanded(deck)), 0);
      EXPECT_EQ(screenDifference(switched, screen()), "") << e;

      ASSERT_EQ(run(runWirelookIn, c.before + e + c.after + e, deck), 0);
      const platform::Screen back = screen();
      ASSERT_EQ(run(runWirelookIn, c.before + c.after, deck), 0);
      EXPECT_EQ(screenDifference(back, screen()), "") << e;
    }
  }
}

// Extended keys whose code reads as 'E' or 'e' must not switch views: both are consumed, shown by
// keysRanOut, and the screen stays the first picture.
TEST_F(ExpandedView, NoExtendedKeyStandsForE) {
  const std::string deck = write(copiedWire, "\n", "deck.nec");
  ASSERT_EQ(run(runWirelookIn, "", deck), 0);
  const platform::Screen written = screen();
  // Scan codes that read as "E" and "e".
  platform::headless::ScriptedKeys keys(
      {platform::Key::extended('E'), platform::Key::extended('e')});
  const support::ProgramRun pressed(runWirelookIn, keys, deck);
  EXPECT_TRUE(pressed.keysRanOut());
  EXPECT_EQ(screenDifference(pressed.screen(), written), "");
}

// HintLog keeps every view title the program announces, in order. The title offers E only when the
// segments differ from the cards: plainWires already spells out all six segments and the taper has
// the same ends, so neither offers E, and a deck NEC refuses offers none either. One segment is
// named in the singular.
TEST_F(ExpandedView, TheTitleNamesTheViewShownAndWhatEShows) {
  struct Case {
    std::string_view what;
    const Lines* deck;
    bool expandedFirst;
    std::string_view keys;
    std::vector<std::string> views;
  };
  const Lines oneSegment = deckOf({"GW 1 1 0 0 1 0 0 4 .01", "GS 0 0 2"});
  const Lines taper = deckOf({"GW 1 3 0 0 1 0 0 4 0", "GC 0 0 1.5 .01 .02"});
  const Case cases[] = {
      {"copies",
       &copiedWire,
       false,
       "EE",
       {"cards as written (E: all 6 segments)", "all 6 segments (E: cards as written)",
        "cards as written (E: all 6 segments)"}},
      {"copies, the segments first",
       &copiedWire,
       true,
       "E",
       {"all 6 segments (E: cards as written)", "cards as written (E: all 6 segments)"}},
      {"the cards show every segment",
       &plainWires,
       false,
       "E",
       {"cards as written", "all 6 segments (E: cards as written)"}},
      {"a taper shows the same ends", &taper, false, "", {"cards as written"}},
      {"a scale of one segment",
       &oneSegment,
       false,
       "E",
       {"cards as written (E: 1 segment)", "1 segment (E: cards as written)"}},
      {"a deck NEC refuses", &refusedByNec, false, "", {"cards as written"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string deck = write(*c.deck, "\n", "deck.nec");
    support::HintLog log(platform::headless::parseKeyScript(c.keys).value());
    const support::ProgramRun ran(runWirelookIn, log, c.expandedFirst ? expanded(deck) : deck);
    EXPECT_TRUE(ran.keysRanOut());
    EXPECT_EQ(log.views, c.views);
    // Switching views never names the file again: the log holds the one entry from the start.
    EXPECT_EQ(log.files, (std::vector<support::HintLog::NamedFile>{{deck, 0}}));
  }
}

TEST_F(ExpandedView, ADeckThatNecRefusesEndsWithItsFailureWhereItsSegmentsAreShown) {
  const std::string deck = write(refusedByNec, "\n", "deck.nec");
  const std::string report = "Geometry data error in GX card on line 4: it names no plane";
  struct Case {
    std::string tail;
    std::string_view keys;
  };
  for (const Case& c : {Case{deck, "+E"}, Case{deck, "e"}, Case{expanded(deck), ""},
                        Case{"   --expanded   " + deck, "+"}}) {
    SCOPED_TRACE(c.tail + " " + std::string(c.keys));
    EXPECT_EQ(run(runWirelookIn, c.keys, c.tail), 1);
    EXPECT_EQ(errors(), report + "\n");
    const std::vector<std::string> rows = support::rowsOf(screen());
    EXPECT_NE(std::find(rows.begin(), rows.end(), report), rows.end());
  }
  // The cards as written still show.
  EXPECT_EQ(run(runWirelookIn, "+", deck), 0);
  EXPECT_EQ(errors(), "");
}

// 10000 segments fit in one GW card. In the second deck, the GX card reflects 5001 segments into
// 10002, more than fit, so reading fails at the GX card.
TEST_F(ExpandedView, HoldsAsManySegmentsAsWirelookOut) {
  const std::string full = write(deckOf({"GW 7 10000 0 0 1 0 0 2 .001"}), "\n", "full.nec");
  ASSERT_EQ(run(runWirelookIn, "-", expanded(full)), 0);
  // Five digits overflow the picture of the number, as in wirelook-out.
  EXPECT_EQ(textAt(screen(), 41, 1, 10), "%10000   7");
  const std::string beyond =
      write(deckOf({"GW 7 5001 1 0 1 1 0 2 .001", "GX 1 100"}), "\n", "beyond.nec");
  EXPECT_EQ(run(runWirelookIn, "", expanded(beyond)), 1);
  EXPECT_EQ(errors(), "Subscript out of range in GX card on line 4\n");
}

// The expected text comes from writeFlatDeck over readGeometry, and the last check pins it down:
// the GM copy becomes a second GW card with tag 2 at x = 2, .01 is written as 0.01, and GE closes
// the deck. Leading blanks in the tail are skipped. An empty tail writes the usage line before the
// readGeometry report.
TEST_F(ExpandedView, TheFlatDeckGoesToStandardOutput) {
  const std::string deck = write(copiedWire, "\n", "deck.nec");
  std::ostringstream expected;
  nec::writeFlatDeck(deck, nec::readGeometry(deck), expected);
  struct Case {
    std::string tail;
    int status;
    std::string out, errors;
  };
  const Case cases[] = {
      {"  " + deck, 0, expected.str(), ""},
      {"", 1, "",
       "Usage: wirelook-in --flatten FILE, where FILE is NEC input file\n"
       "Bad file name or number in readGeometry\n"},
      {missing(), 1, "", "File not found in readGeometry\n"},
      {write(refusedByNec, "\n", "refused.nec"), 1, "",
       "Geometry data error in GX card on line 4: it names no plane\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    // Fresh streams for each case keep one case's output out of the next one's checks.
    std::ostringstream out, errors;
    EXPECT_EQ(flattenDeck(c.tail, out, errors), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(errors.str(), c.errors);
  }
  EXPECT_EQ(expected.str(),
            "CM a deck of the program tests\nCE\nGW 1 3 0 0 1 0 0 4 0.01\nGW 2 3 2 0 1 2 0 4 0.01\n"
            "GE\n");
}

}  // namespace
}  // namespace wirelook_in
