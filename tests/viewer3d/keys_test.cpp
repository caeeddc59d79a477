// The key loop: every key of the table, the panel and data rows it rewrites,
// the typed segment number, and the opening of the view.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/numbers.h"
#include "viewer_testing.h"

namespace viewer3d {

// Google Test finds this printer by argument-dependent lookup, so a failing EXPECT_EQ on two
// ViewState values prints both on one line: angles, scene size L, pan, current scale, selection
// and the six colours.
void PrintTo(const ViewState& s, std::ostream* out) {
  *out << "{phi " << s.phi << ", theta " << s.theta << ", L " << s.sceneSize << ", pan " << s.panX
       << " " << s.panY << ", scale " << s.currentScale << ", selected " << s.selected
       << ", colours " << s.wireColour << " " << s.highlightColour << " " << s.xAxisColour << " "
       << s.yAxisColour << " " << s.zAxisColour << " " << s.backgroundColour << "}";
}

namespace {

// Three pieces; the third carries more than the current line's picture holds.
const nec::WireList three =
    wiresOf({piece({1, 0, 0}, {1, 1, 0}, 0.35, 10, 1), piece({2, 0, 0}, {2, 1, 0}, 1.2, -20, 2),
             piece({3, 0, 0}, {3, 1, 0}, 12.3, 45, 3)});

// The zooming setup's start, panned, with the middle piece selected.
ViewState keyStart() {
  // Starts from the zooming setup and moves L, the pan and the selection off their opening values,
  // so every zoom, pan and +/- key has a non-trivial value to change. With L = 8, each pan key
  // moves by 8 / 10 = 0.8.
  ViewState state = zoomingSetup.start;
  state.sceneSize = 8;
  state.panX = 0.5f;
  state.panY = -0.25f;
  // Piece 2 of three, so one + or - reaches 3 or 1 without wrapping.
  state.selected = 2;
  return state;
}

// For each row, the expected state is keyStart with the row's change applied. Each key of the row
// runs in a fresh session from keyStart and must give exactly that state. Only {ESC} may report
// the view closed, and every key of the script must be read.
TEST(Keys, EveryKeyOfTheTableMakesItsChange) {
  struct Case {
    std::vector<std::string_view> keys;  // keys that act alike
    // A plain function pointer is enough because the lambdas capture nothing. The arrow rows below
    // set absolute angles, so they assume the setup starts one 10-degree step from 80/60 and
    // 40/20.
    void (*change)(ViewState&);
  };
  const Case cases[] = {
      {{"{PGUP}", "I"}, [](ViewState& s) { s.sceneSize *= std::pow(2.0f, 0.25f); }},
      {{"{PGDN}", "Q"}, [](ViewState& s) { s.sceneSize *= 1 / std::pow(2.0f, 0.25f); }},
      {{"6"}, [](ViewState& s) { s.panX -= s.sceneSize / 10; }},
      {{"4"}, [](ViewState& s) { s.panX += s.sceneSize / 10; }},
      {{"8"}, [](ViewState& s) { s.panY -= s.sceneSize / 10; }},
      {{"2"}, [](ViewState& s) { s.panY += s.sceneSize / 10; }},
      {{"9"},
       [](ViewState& s) {
         // The diagonal keys combine two straight pans, each by L / 10. Key 9 acts like 8 followed
         // by 6.
         s.panY -= s.sceneSize / 10;
         s.panX -= s.sceneSize / 10;
       }},
      {{"7"},
       [](ViewState& s) {
         s.panY -= s.sceneSize / 10;
         s.panX += s.sceneSize / 10;
       }},
      {{"3"},
       [](ViewState& s) {
         s.panY += s.sceneSize / 10;
         s.panX -= s.sceneSize / 10;
       }},
      {{"1"},
       [](ViewState& s) {
         // Key 1 acts like 2 followed by 4, so both coordinates grow by 0.8 at L = 8.
         s.panY += s.sceneSize / 10;
         s.panX += s.sceneSize / 10;
       }},
      {{"0"}, [](ViewState& s) { s.panX = s.panY = 0; }},
      {{"{LEFT}", "K"}, [](ViewState& s) { s.phi = 80; }},
      {{"{RIGHT}", "M"}, [](ViewState& s) { s.phi = 60; }},
      {{"{UP}", "H"}, [](ViewState& s) { s.theta = 40; }},
      {{"{DOWN}", "P"}, [](ViewState& s) { s.theta = 20; }},
      {{"-"}, [](ViewState& s) { s.selected = 1; }},
      {{"+"}, [](ViewState& s) { s.selected = 3; }},
      {{"n3{ENTER}", "N3{ENTER}"}, [](ViewState& s) { s.selected = 3; }},
      {{"/"}, [](ViewState& s) { s.currentScale /= 1.1f; }},
      {{"*"}, [](ViewState& s) { s.currentScale *= 1.1f; }},
      {{"l", "L"}, [](ViewState& s) { s.wireColour = 15; }},
      {{"s", "S", "{DEL}"}, [](ViewState& s) { s.highlightColour = 0; }},
      {{"x", "X"}, [](ViewState& s) { s.xAxisColour = 6; }},
      {{"y", "Y"}, [](ViewState& s) { s.yAxisColour = 3; }},
      {{"z", "Z"}, [](ViewState& s) { s.zAxisColour = 8; }},
      {{"b", "B"}, [](ViewState& s) { s.backgroundColour = 9; }},
      // Home fits the structure to the view; "A" takes the largest current,
      // 12.3 mA, to the top of the scale: the scale one step below 12.3,
      // since the quotient rounds below 10 at 12.3 itself.
      {{"{HOME}", "g", "G"}, [](ViewState& s) { fitStructure(three, s); }},
      {{"a", "A"}, [](ViewState& s) { s.currentScale = std::nextafter(12.3f, 0.0f); }},
      // Unlisted keys, lower-case q among them, change nothing.
      {{"q", "%", "{F1}", "{END}", "{ESC}"}, [](ViewState&) {}},
  };
  // Three pieces are enough for + and - from piece 2 to land on 3 and 1. Their 12.3 mA maximum
  // gives the "a" row its expected scale.
  const Scene scene{zoomingSetup, three};
  for (const Case& c : cases) {
    ViewState expected = keyStart();
    c.change(expected);
    for (std::string_view keys : c.keys) {
      SCOPED_TRACE(keys);
      ViewSession view(keys);
      ViewState state = keyStart();
      // runKeys returns true only when a key closed the view, not when the script simply ran out.
      const bool closed = view.runKeys(scene, state);
      EXPECT_EQ(state, expected);
      EXPECT_EQ(closed, keys == "{ESC}");
      // "n3{ENTER}" spans three keys; all of them must be consumed by the one prompt.
      EXPECT_TRUE(view.session.keysUsedUp());
    }
  }
}

// The key after {ESC} is left unread, so the "b" never changes the background.
TEST(Keys, EscClosesTheViewerBeforeTheNextKey) {
  ViewSession view("{ESC}b");
  ViewState state = keyStart();
  EXPECT_TRUE(view.runKeys({zoomingSetup, three}, state));
  EXPECT_FALSE(view.session.keysUsedUp());
  EXPECT_EQ(state, keyStart());
}

// A keyboard that scribbles into the picture before it hands out each key:
// only a new frame wipes the scribble.
class ScribblingKeys : public platform::FrontEnd {
 public:
  // The script is turned into keys once; next_ walks through them.
  explicit ScribblingKeys(std::string_view script) : keys_(keysOf(script)) {}
  // When the script is spent, pollKey throws SessionEnded, which is how these tests leave
  // runKeyLoop. Before handing out each key, it writes "#" at row 10, column 20 and puts the
  // cursor back, so prompts keep their place.
  platform::Key pollKey(const platform::Screen&) override {
    if (next_ == keys_.size()) throw platform::SessionEnded{};
    const int row = console->cursorRow();
    const int column = console->cursorColumn();
    console->locate(10, 20);
    console->write("#");
    console->locate(row, column);
    return keys_[next_++];
  }
  // This must be set before the first poll, because pollKey dereferences it unchecked.
  platform::Console* console = nullptr;

 private:
  std::vector<platform::Key> keys_;
  std::size_t next_ = 0;
};

// The scribble of each key can only vanish if a full frame follows that key. After the last key,
// pollKey throws before scribbling again. The pixel checked is the middle of text cell (10, 20)
// with 8-pixel cells: x = 19 * 8 + 3 = 155 and y = 9 * 8 + 3 = 75.
TEST(Keys, EveryKeyIsFollowedByACompleteFrame) {
  for (std::string_view keys : {"q", "{F1}", "K", "b", "0", "+", "n2{ENTER}"}) {
    SCOPED_TRACE(keys);
    ScribblingKeys keyboard(keys);
    support::ConsoleOn on(keyboard);
    platform::Console& console = on.console();
    keyboard.console = &console;
    console.setMode(platform::ScreenMode::view);
    ViewState state = keyStart();
    // runKeyLoop is entered without openView here, so the world window is applied by hand first.
    applyWindow(console, state);
    EXPECT_THROW(runKeyLoop(console, {zoomingSetup, three}, state), platform::SessionEnded);
    EXPECT_EQ(console.screen().cell(10, 20).character, ' ');
    EXPECT_EQ(console.screen().pixel(19 * 8 + 3, 9 * 8 + 3), state.backgroundColour);
  }
}

// row40 is the selected piece's data row. Piece i lies at x = i with tag i, so the row shows its
// number, tag and X1 together.
TEST(Keys, PlusAndMinusWrapAroundTheList) {
  struct Case {
    std::int16_t from;
    std::string_view keys;
    std::int16_t to;
    std::string_view row40;
  };
  // "+++" from 1 passes 2 and 3 and wraps back to 1.
  for (const Case& c : {Case{3, "+", 1, "   1   1   1.0000"}, Case{1, "-", 3, "   3   3   3.0000"},
                        Case{1, "+++", 1, "   1   1   1.0000"}}) {
    ViewSession view(c.keys);
    ViewState state = keyStart();
    state.selected = c.from;
    view.runKeys({zoomingSetup, three}, state);
    EXPECT_EQ(state.selected, c.to);
    EXPECT_EQ(textAt(view.screen(), 40, 1, 17), c.row40);
  }
}

// Typed numbers are clamped to 1..3. 0, -7 and an empty answer give 1, while 99 and the int16
// maximum 32767 give 3. Spaces around the digits are accepted.
TEST(Keys, TypedSegmentNumbersAreBroughtIntoRange) {
  struct Case {
    std::string_view keys;
    std::int16_t selected;
  };
  for (const Case& c : {Case{"n0{ENTER}", 1}, Case{"n-7{ENTER}", 1}, Case{"n99{ENTER}", 3},
                        Case{"N{ENTER}", 1}, Case{"n 2 {ENTER}", 2}, Case{"n32767{ENTER}", 3}}) {
    SCOPED_TRACE(c.keys);
    ViewSession view(c.keys);
    ViewState state = keyStart();
    view.runKeys({zoomingSetup, three}, state);
    EXPECT_EQ(state.selected, c.selected);
  }
}

// "abc" is refused. The retry text appears in the console's language on row 21 and the prompt
// repeats on row 22. Row 20 starts with nine blanks because the prompt sits at column 10. The keys
// end in the middle of "4", so the selection stays 2.
TEST(Keys, SegmentNumberIsAskedAtRow20Column10AndAgainAfterAWrongAnswer) {
  struct Case {
    platform::Language language;
    std::string_view retry;
  };
  for (const Case& c : {Case{platform::Language::italian, "Ricominciare da capo"},
                        Case{platform::Language::english, "Redo from start"}}) {
    ViewSession view("nabc{ENTER}4");
    view.console().setLanguage(c.language);
    ViewState state = keyStart();
    view.runKeys({zoomingSetup, three}, state);
    // The keys ran out in the middle of the second answer.
    const platform::Screen& screen = view.screen();
    EXPECT_EQ(textAt(screen, 20, 1, 34), std::string(9, ' ') + "Enter segment number? abc");
    EXPECT_EQ(textAt(screen, 21, 1, static_cast<int>(c.retry.size()) + 1),
              std::string(c.retry) + " ");
    EXPECT_EQ(screen.rowText(22), "Enter segment number? 4");
    EXPECT_EQ(state.selected, 2);
  }
  // A correct second answer selects 3, and the following frame covers the prompt.
  ViewSession view("nabc{ENTER}3{ENTER}");
  ViewState state = keyStart();
  view.runKeys({zoomingSetup, three}, state);
  EXPECT_EQ(state.selected, 3);
  // The next frame painted over the prompt.
  EXPECT_EQ(textAt(view.screen(), 20, 10, 25), std::string(25, ' '));
}

// The zooming setup shows phi 70 and theta 30 at first. Seven {RIGHT} presses reach 0 and an
// eighth wraps to 350. 29 {LEFT} presses give 70 + 290 = 360, which shows as 0. Theta is not
// wrapped: 19 {UP} presses give 220 and 5 {DOWN} presses give -20.
TEST(Keys, PhiWrapsAndThetaHasNoLimit) {
  struct Case {
    const ViewerSetup* setup;
    std::string keys;
    std::string_view row14;  // columns 68 to 75
  };
  // Builds a script of n copies of one key.
  const auto times = [](int n, std::string_view key) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key;
    return keys;
  };
  for (const Case& c : {
           Case{&zoomingSetup, "", "  70  30"},
           Case{&zoomingSetup, times(7, "{RIGHT}"), "   0  30"},
           Case{&zoomingSetup, times(8, "{RIGHT}"), " 350  30"},
           Case{&zoomingSetup, times(36, "{LEFT}"), "  70  30"},
           Case{&zoomingSetup, times(29, "{LEFT}"), "   0  30"},
           Case{&zoomingSetup, times(19, "{UP}"), "  70 220"},
           Case{&zoomingSetup, times(5, "{DOWN}"), "  70 -20"},
           // The other setups start elsewhere and turn the other way.
           Case{&reversedSetup, "{RIGHT}", " 330  60"},
           Case{&reversedSetup, "{LEFT}", " 310  60"},
           Case{&wiresSetup, times(4, "{RIGHT}"), "   0  60"},
       }) {
    SCOPED_TRACE(c.keys);
    ViewSession view(c.keys);
    const Scene scene{*c.setup, three};
    ViewState state = openView(view.console(), scene);
    view.runKeys(scene, state);
    EXPECT_EQ(textAt(view.screen(), 14, 68, 8), c.row14);
    // Whatever the setup, phi stays in [0, 360).
    EXPECT_GE(state.phi, 0);
    EXPECT_LT(state.phi, 360);
  }
}

// {PGUP} multiplies L by 2^(1/4) and {PGDN} by its reciprocal. The pair restores L within float
// rounding, and row 4 shows L / 4 in the "#####.###" picture.
TEST(Keys, PageUpThenPageDownRestoresTheScene) {
  ViewSession view("{PGUP}{PGDN}");
  const Scene scene{zoomingSetup, three};
  ViewState state = openView(view.console(), scene);
  const float before = state.sceneSize;
  const std::string row4 = textAt(view.screen(), 4, 68, 9);
  view.runKeys(scene, state);
  EXPECT_FLOAT_EQ(state.sceneSize, before);
  EXPECT_EQ(textAt(view.screen(), 4, 68, 9), row4);

  ViewSession zoomed("{PGUP}");
  ViewState larger = openView(zoomed.console(), scene);
  zoomed.runKeys(scene, larger);
  EXPECT_EQ(textAt(zoomed.screen(), 4, 68, 9),
            platform::pictureForm("#####.###", before * std::pow(2.0f, 0.25f) / 4));
}

// Comparing whole pictures checks the drawn result itself. "0" undoes the pan of "6688" exactly,
// but it leaves a zoom in place.
TEST(Keys, ZeroRecentresWithoutChangingTheZoom) {
  const Scene scene{zoomingSetup, three};
  const auto pictureAfter = [&](std::string_view keys) {
    ViewSession view(keys);
    ViewState state = openView(view.console(), scene);
    view.runKeys(scene, state);
    return pixelsOf(view.screen(), picture);
  };
  const std::vector<int> start = pictureAfter("");
  EXPECT_NE(pictureAfter("6688"), start);
  EXPECT_EQ(pictureAfter("66880"), start);
  EXPECT_NE(pictureAfter("{PGUP}0"), start);
}

// The zooming setup's background starts at 8, and each "b" adds one, wrapping after 15. One press
// gives 9, 7 give 15, 8 give 0 and 16 give 24 mod 16 = 8.
TEST(Keys, BackgroundStepsThroughAllColoursAndBack) {
  struct Case {
    int presses;
    int colour;
  };
  for (const Case& c : {Case{1, 9}, Case{7, 15}, Case{8, 0}, Case{16, 8}}) {
    ViewSession view(std::string(static_cast<std::size_t>(c.presses), 'b'));
    const Scene scene{zoomingSetup, three};
    ViewState state = openView(view.console(), scene);
    view.runKeys(scene, state);
    EXPECT_EQ(state.backgroundColour, c.colour);
    EXPECT_EQ(view.screen().pixel(picture.x2, picture.y2), c.colour);
  }
}

// One {PGUP} takes L = 2.2e38 to about 2.6e38, which still fits in a float. The 1.4 L window width
// of about 3.7e38 does not, so applyWindow overflows. "*" takes 3.2e38 to 3.52e38, beyond the
// float maximum, and the failure names no routine.
TEST(Keys, ZoomAndScaleBeyondTheSingleRangeOverflow) {
  // The window of the larger scene is 1.4 L wide, beyond the single range.
  // The scale's product overflows outside any routine.
  struct Case {
    std::string_view keys;
    float sceneSize, currentScale;
    std::string_view routine;
  };
  for (const Case& c : {Case{"{PGUP}", 2.2e38f, 1, "applyWindow"}, Case{"*", 8, 3.2e38f, ""}}) {
    ViewSession view(c.keys);
    ViewState state = keyStart();
    state.sceneSize = c.sceneSize;
    state.currentScale = c.currentScale;
    EXPECT_FAILURE(view.runKeys({zoomingSetup, three}, state), platform::FailureKind::overflow,
                   c.routine)
        << c.keys;
  }
}

// Every fixed panel text must end in white (15) at its last cell. Row 24 differs: the wires setup
// also lists the n key.
TEST(Panel, FixedTextsStandAtColumn68InWhite) {
  struct Row {
    int row;
    std::string_view text;
  };
  const Row rows[] = {{2, "AXIS LENGTH:"},  {6, " PGUP/PGDN "},    {7, "    KEYS"},
                      {8, "CHANGE SCALE"},  {12, " PHI THETA"},    {16, " ARROW KEYS"},
                      {17, "  TO ROTATE"},  {20, "2-4-6-8-0:"},    {21, " SHIFT AXES"},
                      {25, "TO HIGHLIGHT"}, {26, "   A WIRE:"},    {27, " DATA BELOW"},
                      {31, "L,S,X,Y,Z"},    {32, "CHANGE COLORS"}, {34, "  <ESC>"},
                      {35, "   TO"},        {36, "  QUIT"}};
  for (const auto& [setup, row24] :
       {std::pair{&zoomingSetup, "  +/- KEY"}, std::pair{&wiresSetup, "  +/-,n"}}) {
    ViewSession view;
    openView(view.console(), {*setup, three});
    const platform::Screen& screen = view.screen();
    for (const Row& r : rows) {
      EXPECT_EQ(textAt(screen, r.row, 68, static_cast<int>(r.text.size())), r.text) << r.row;
      EXPECT_EQ(screen.cell(r.row, 68 + static_cast<int>(r.text.size()) - 1).foreground, 15);
    }
    // rowText indexes from 0, so substr(67) starts at column 68.
    EXPECT_EQ(screen.rowText(24).substr(67), row24);
  }
}

// The zooming setup lists the segment on rows 39 to 41, with its current line. The wires setup
// lists the card instead: its header on row 40 and the row on row 41, which has a SEGS column and
// no current or legend. The phase -20.04 prints with one decimal.
TEST(DataRows, SegmentRowsWithTheCurrentLineAndCardRowsWithout) {
  nec::WireList wires = wiresOf({piece({1.5f, -2.25f, 0}, {1.5f, 2.25f, 10}, 1.2, -20.04f, 7)});
  // Writing a segment count into the list shows up as the 21 in the card row.
  wires.segments[1].segmentCount = 21;
  {
    ViewSession view;
    openView(view.console(), {zoomingSetup, wires});
    const platform::Screen& screen = view.screen();
    EXPECT_EQ(screen.rowText(39),
              "SEG#  TAG    X1       Y1       Z1       X2       Y2       Z2      RAD");
    EXPECT_EQ(screen.rowText(40),
              "   1   7   1.5000  -2.2500   0.0000   1.5000   2.2500  10.0000   0.0010");
    EXPECT_EQ(screen.rowText(41), "         current: 1.200000 mA  -20.0 deg.");
    EXPECT_EQ(screen.cell(40, 71).foreground, 15);
  }
  {
    ViewSession view;
    openView(view.console(), {wiresSetup, wires});
    const platform::Screen& screen = view.screen();
    EXPECT_EQ(screen.rowText(39), "");
    EXPECT_EQ(screen.rowText(40),
              "CARD TAG SEGS    X1       Y1       Z1       X2       Y2       Z2      RAD");
    EXPECT_EQ(screen.rowText(41),
              "   1   7  21   1.5000  -2.2500   0.0000   1.5000   2.2500  10.0000   0.0010");
    EXPECT_EQ(screen.rowText(41).size(), 75u);
    EXPECT_EQ(screen.rowText(42), "");
    // No legend without currents.
    EXPECT_EQ(textAt(screen, 10, 58, 7), "       ");
  }
}

// Data rows are rewritten in place without clearing them. A row made longer by an overflowing
// field, marked with "%", keeps its tail after a shorter rewrite.
TEST(DataRows, ARewriteLeavesTheSurplusOfALongerOne) {
  // The first piece's end and current do not fit their pictures.
  const nec::WireList wires = wiresOf(
      {piece({12345.5f, 0, 0}, {1, 0, 0}, 12.3, 45), piece({1, 0, 0}, {1, 1, 0}, 1.2, -20)});
  const Scene scene{zoomingSetup, wires};
  // The keys are read only by runKeys, so openView draws the first rows for piece 1 beforehand.
  ViewSession view("+++");
  ViewState state = openView(view.console(), scene);
  const platform::Screen& screen = view.screen();
  EXPECT_EQ(screen.rowText(40),
            "   1   1 %12345.5000   0.0000   0.0000   1.0000   0.0000   0.0000   0.0010");
  EXPECT_EQ(screen.rowText(41), "         current: %12.300000 mA   45.0 deg.");
  view.runKeys(scene, state);
  // Pieces 2, 1 and 2 again: the longer writings of piece 1 stick out.
  EXPECT_EQ(screen.rowText(40),
            "   2   1   1.0000   0.0000   0.0000   1.0000   1.0000   0.0000   0.0010010");
  EXPECT_EQ(screen.rowText(41), "         current: 1.200000 milliamps at  -20.0 deg.g.");
}

// The structure's extent is 5, and the zooming setup scales it by 1.1, then zooms out four times
// by 2^(1/4). That gives 5.5 * 2 = 11, shown as 11 / 4 = 2.750. The wires setup takes no zoom-out
// steps and opens at 5.5, shown as 1.375.
TEST(Opening, AZoomingSetupZoomsOutFourStepsToTwiceTheStartingScene) {
  ViewSession view;
  const nec::WireList wires = wiresOf({piece({3, 4, 0}, {3, 4, 5}), piece({0, 0, 1}, {2, 0, 1})});
  const ViewState state = openView(view.console(), {zoomingSetup, wires});
  float expected = 1.1f * 5;
  for (int step = 0; step < 4; ++step) expected *= std::pow(2.0f, 0.25f);
  EXPECT_EQ(state.sceneSize, expected);
  EXPECT_NEAR(state.sceneSize, 11, 1e-5);
  EXPECT_EQ(textAt(view.screen(), 4, 68, 9), "    2.750");
  EXPECT_EQ(state.phi, 70);
  EXPECT_EQ(state.theta, 30);

  ViewSession card;
  const ViewState start = openView(card.console(), {wiresSetup, wires});
  EXPECT_EQ(start.sceneSize, 1.1f * 5);
  EXPECT_EQ(textAt(card.screen(), 4, 68, 9), "    1.375");
  EXPECT_EQ(start.highlightColour, 12);
}

// The cases show the extent as the first end's distance from the origin. When that end lies within
// rounding of the origin, the farthest end counts instead. The opening L is sceneFactor * extent,
// multiplied by 2^(1/4) once per zoom-out step.
TEST(Opening, FirstEndsAtTheOriginTakeTheFarthestEnd) {
  struct Case {
    std::string_view what;
    nec::WireList wires;
    float extent;
  };
  // A vertical from the ground, and radials from its base; first ends a
  // listing's rounding away from the origin count as lying there, ends
  // further out do not.
  const Case cases[] = {
      {"a vertical from the origin", wiresOf({piece({0, 0, 0}, {0, 0, 10})}), 10},
      {"radials from the origin",
       wiresOf({piece({0, 0, 0}, {3, 0, -4}), piece({0, 0, 0}, {0, 2, 0})}), 5},
      {"a first end rounded off the origin", wiresOf({piece({0, 0, -5e-6f}, {0, 0, 2.2f})}), 2.2f},
      {"a first end near the origin", wiresOf({piece({0, 0, 0.05f}, {0, 0, 10})}), 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(openingExtent(c.wires), c.extent);
    for (const ViewerSetup* setup : {&zoomingSetup, &reversedSetup, &wiresSetup}) {
      ViewSession view;
      const ViewState state = openView(view.console(), {*setup, c.wires});
      float expected = setup->sceneFactor * c.extent;
      for (int step = 0; step < setup->zoomOutSteps; ++step) expected *= std::pow(2.0f, 0.25f);
      EXPECT_FLOAT_EQ(state.sceneSize, expected);
      EXPECT_EQ(textAt(view.screen(), 4, 68, 9), platform::pictureForm("#####.###", expected / 4));
    }
  }
}

// Both ends at the origin give an extent and L of 0, so the first applyWindow fails as in the
// Window test. Only the reversed setup has written panel row 2 and data row 41 before that window.
TEST(Opening, StructureWithoutExtentFailsAtTheFirstWindowOfItsSetup) {
  struct Case {
    const ViewerSetup* setup;
    bool panelWritten;
  };
  // The only piece starts and ends at the origin.
  const nec::WireList wires = wiresOf({piece({0, 0, 0}, {0, 0, 0})});
  for (const Case& c :
       {Case{&zoomingSetup, false}, Case{&wiresSetup, false}, Case{&reversedSetup, true}}) {
    ViewSession view;
    EXPECT_FAILURE(openView(view.console(), {*c.setup, wires}),
                   platform::FailureKind::illegalFunctionCall, "applyWindow");
    EXPECT_EQ(view.screen().rowText(2).empty(), !c.panelWritten);
    EXPECT_EQ(view.screen().rowText(41).empty(), !c.panelWritten);
  }
}

}  // namespace
}  // namespace viewer3d
