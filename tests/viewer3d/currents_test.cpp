// Current levels and colours, the legend, the current line, and the pattern
// overlay with its passes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/hint_log.h"
#include "tests/support/image.h"
#include "viewer_testing.h"

namespace viewer3d {
namespace {

// Below the caption, which writes white text over the picture.
constexpr PixelArea belowText{10, 40, 450, 290};

// With L = 4, phi 0 and theta 90 the origin lies at pixel (167, 150).
ViewState sideView() {
  // Only the angles and the scene size are set; the rest of ViewState keeps its defaults.
  ViewState state;
  state.phi = 0;
  state.theta = 90;
  state.sceneSize = 4;
  return state;
}

// One short wire at y and z 100, far beyond a scene size of 4, for scenes where only the pattern
// matters.
const nec::WireList farAway = wiresOf({piece({0, 100, 100}, {0, 100, 101})});

TEST(Currents, LevelsOfTheCurrentAgainstTheScale) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float amps, scale;
    int level;
  };
  // The levels follow the current in mA over the scale, times ten, cut to a whole number and held
  // within 0 to 10. For example, 0.35 mA at scale 1 gives 3.5, so level 3. 0.36 mA at scale 0.5
  // gives 7.2, so level 7. 2 mA gives 20, held to 10.
  for (const Case& c : {
           Case{0.35e-3f, 1, 3}, Case{2e-3f, 1, 10},
           Case{1e-3f, 1, 10},  // 10 exactly is the top level
           Case{0.95e-3f, 1, 9}, Case{0.25e-3f, 1, 2}, Case{0.15e-3f, 1, 1},
           Case{0.05e-3f, 1, 0},                  // below a tenth of the scale
           Case{0.36e-3f, 0.5f, 7},               // the scale in milliamperes
           Case{1000, 1, 10},                     // far beyond the 16-bit range
           Case{inf, 1, 10}, Case{1e-3f, 0, 10},  // a scale worn down to 0
           Case{-0.5e-3f, 1, 0},                  // a negative magnitude
           Case{nan, 1, 0}, Case{0, 0, 0},        // 0 / 0
       }) {
    // The loop shares one EXPECT, so the trace names the case in any failure message.
    SCOPED_TRACE(::testing::Message() << c.amps << " A at scale " << c.scale);
    EXPECT_EQ(currentLevel(c.amps, c.scale), c.level);
  }
}

TEST(Legend, RowsNineteenToTenAtColumn58InTheLevelColours) {
  ViewSession view;
  platform::Console& console = view.console();
  console.setColour(4);
  writeCurrentLegend(console, testColours, 1);
  const platform::Screen& screen = view.screen();
  for (int level = 1; level <= 10; ++level) {
    // Level 1 sits on row 19 and level 10 on row 10. Each label is level / 10 in ###.### form, so
    // level 1 reads "  0.100".
    const int row = 20 - level;
    EXPECT_EQ(textAt(screen, row, 58, 7), platform::pictureForm("###.###", level / 10.0)) << row;
    // Column 64 is the last of the seven label columns 58 to 64, and it carries the level's colour
    // from testColours.
    EXPECT_EQ(screen.cell(row, 64).foreground, testColours[static_cast<std::size_t>(level)]);
  }
  EXPECT_EQ(textAt(screen, 19, 58, 7), "  0.100");
  EXPECT_EQ(textAt(screen, 10, 58, 7), "  1.000");
  // The foreground set to 4 beforehand does not survive: the legend leaves it at 15.
  EXPECT_EQ(console.foreground(), 15);
}

TEST(Legend, SlashAndStarRewriteItForTheNewScale) {
  struct Case {
    const ViewerSetup* setup;
    std::string_view keys;
    std::string_view top;
    int bottomColour;
  };
  const nec::WireList wires = wiresOf({piece({1, 0, 0}, {1, 1, 0}, 0.5f)});
  // Each "/" divides the scale by 1.1, giving 1 / 1.1 = 0.909. Each "*" multiplies it by 1.1, so
  // two of them give 1.21. The legend is rewritten with the new top label.
  for (const Case& c :
       {Case{&zoomingSetup, "/", "  0.909", 11}, Case{&zoomingSetup, "**", "  1.210", 11},
        Case{&reversedSetup, "/", "  0.909", 0}}) {
    ViewSession view(c.keys);
    const Scene scene{*c.setup, wires};
    ViewState state = openView(view.console(), scene);
    view.runKeys(scene, state);
    EXPECT_EQ(textAt(view.screen(), 10, 58, 7), c.top);
    EXPECT_EQ(view.screen().cell(19, 64).foreground, c.bottomColour);
  }
  // Without currents "/" only redraws.
  ViewSession view("/");
  const Scene scene{wiresSetup, wires};
  ViewState state = openView(view.console(), scene);
  view.runKeys(scene, state);
  EXPECT_EQ(state.currentScale, 1);
  EXPECT_EQ(textAt(view.screen(), 10, 58, 7), "       ");
}

TEST(CurrentLine, FirstAndLaterFormsAtRow41Column10) {
  struct Case {
    float amps, phase;
    CurrentLineForm form;
    std::string_view text;
  };
  for (const Case& c : {
           // The opening form says "mA" and the later one says "milliamps at". 1.6937e-3 A shows
           // as 1.693700, and a phase of -28.068 rounds to -28.1.
           Case{1.6937e-3f, -28.068f, CurrentLineForm::opening, "current: 1.693700 mA  -28.1 deg."},
           Case{1.6937e-3f, -28.068f, CurrentLineForm::later,
                "current: 1.693700 milliamps at  -28.1 deg."},
           Case{12.3e-3f, 45, CurrentLineForm::opening, "current: %12.300000 mA   45.0 deg."},
       }) {
    ViewSession view;
    nec::WireSegment segment;
    segment.currentAmps = c.amps;
    segment.currentPhase = c.phase;
    writeCurrentLine(view.console(), segment, c.form);
    // The text starts at column 10, hence the nine spaces. The cursor ends on row 42.
    EXPECT_EQ(view.screen().rowText(41), std::string(9, ' ') + std::string(c.text));
    EXPECT_EQ(view.screen().cell(41, 10).foreground, 15);
    EXPECT_EQ(view.console().cursorRow(), 42);
  }
  // The opening form is ten characters shorter than the later one, which IsWrittenOverInPlace
  // relies on.
  EXPECT_EQ(std::string_view("current: 1.693700 mA  -28.1 deg.").size(), 32u);
  EXPECT_EQ(std::string_view("current: 1.693700 milliamps at  -28.1 deg.").size(), 42u);
}

TEST(CurrentLine, IsWrittenOverInPlace) {
  ViewSession view;
  nec::WireSegment segment;
  segment.currentAmps = 1.6937e-3f;
  segment.currentPhase = -28.068f;
  writeCurrentLine(view.console(), segment, CurrentLineForm::later);
  writeCurrentLine(view.console(), segment, CurrentLineForm::opening);
  // The 32-character opening form covers only the first 32 of the 42 characters. The later form's
  // last ten, "-28.1 deg.", stay visible.
  EXPECT_EQ(view.screen().rowText(41), "         current: 1.693700 mA  -28.1 deg.-28.1 deg.");
}

// A failed solution: the current is not a number, whatever the form, and
// the segment takes the lowest level's colour.
TEST(CurrentLine, ACurrentThatIsNotANumberSaysSo) {
  for (const CurrentLineForm form : {CurrentLineForm::opening, CurrentLineForm::later}) {
    ViewSession view;
    nec::WireSegment segment;
    segment.currentAmps = std::numeric_limits<float>::quiet_NaN();
    writeCurrentLine(view.console(), segment, form);
    EXPECT_EQ(view.screen().rowText(41), "         current: not a number");
    EXPECT_EQ(view.screen().cell(41, 10).foreground, 15);
  }
  // A wire whose current is NaN, as after a failed solution.
  const nec::WireList failed =
      wiresOf({piece({0, 0, 0}, {0, 0, 2}, std::numeric_limits<double>::quiet_NaN())});
  ViewSession view;
  ViewState state = openView(view.console(), {reversedSetup, failed});
  drawFrame(view.console(), {reversedSetup, failed}, state);
  EXPECT_EQ(view.screen().rowText(41), "         current: not a number");
  state.highlightColour = otherColours[0];
  drawFrame(view.console(), {reversedSetup, failed}, state);
  // The second frame, drawn with otherColours[0] as highlight colour, must put 141 pixels of it in
  // the picture area.
  EXPECT_EQ(countColour(view.screen(), otherColours[0], picture), 141);
}

// The title of a view with currents says that NEC's solution failed when a
// current is not a number; a view without currents does not look at them.
TEST(CurrentLine, TheTitleSaysThatTheSolutionFailed) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const ViewerSetup* setup;
    nec::WireList wires;
    std::vector<bool> saysFailed;  // each time the notes come to say so, or no longer
  };
  const Case cases[] = {
      {&reversedSetup,
       wiresOf({piece({0, 0, 1}, {0, 0, 2}, nan), piece({0, 0, 2}, {0, 0, 3}, nan)}),
       {true, false}},
      {&zoomingSetup,
       wiresOf({piece({0, 0, 1}, {0, 0, 2}, 3), piece({0, 0, 2}, {0, 0, 3}, nan)}),
       {true, false}},
      {&zoomingSetup, wiresOf({piece({0, 0, 1}, {0, 0, 2}, 3)}), {}},
      {&wiresSetup, wiresOf({piece({0, 0, 1}, {0, 0, 2}, nan)}), {}},
  };
  for (const Case& c : cases) {
    // The keys are "+" and then ESC, and the log keeps the notes shown along the way.
    support::HintLog log(keysOf("+{ESC}"));
    support::ConsoleOn on(log);
    on.console().setMode(platform::ScreenMode::view);
    const Scene scene{*c.setup, c.wires};
    ViewState state = openView(on.console(), scene);
    runKeyLoop(on.console(), scene, state);
    std::vector<bool> saysFailed;
    for (const std::string& notes : log.notes) {
      const bool failed = notes.find("NEC's solution failed") != std::string::npos;
      // Records only changes. The first entry is pushed only when the notes say failed, and later
      // entries are pushed each time the answer flips. For example, notes failed, failed, not
      // failed give {true, false}, and notes that never say so give {}.
      if (saysFailed.empty() ? failed : failed != saysFailed.back()) saysFailed.push_back(failed);
    }
    EXPECT_EQ(saysFailed, c.saysFailed);
  }
}

TEST(CurrentLine, KeysThatSelectUseTheLaterForm) {
  const nec::WireList wires = wiresOf({piece({1, 0, 0}, {1, 1, 0}, 1.5f, 12)});
  for (std::string_view keys : {"+", "-", "n1{ENTER}", "N1{ENTER}"}) {
    ViewSession view(keys);
    const Scene scene{zoomingSetup, wires};
    ViewState state = openView(view.console(), scene);
    // The opening form appears on opening, and each of the four selecting keys switches to the
    // later form.
    EXPECT_EQ(view.screen().rowText(41), "         current: 1.500000 mA   12.0 deg.");
    view.runKeys(scene, state);
    EXPECT_EQ(view.screen().rowText(41), "         current: 1.500000 milliamps at   12.0 deg.");
  }
}

TEST(Overlay, PassesOverCutsOfNineteenPointsStepEighteen) {
  // 37 cuts of 19 points: R = 90 / 5 = 18, the stop value 704 - 90 = 614.
  const nec::PatternTable table = cutsPattern(37, 1);
  const std::vector<OverlayPass> passes = overlayPasses(table);
  ASSERT_EQ(passes.size(), 35u);
  for (std::size_t m = 0; m < passes.size(); ++m) {
    const OverlayPass& pass = passes[m];
    ASSERT_EQ(pass.size(), 22u) << "21 lines";
    for (std::size_t i = 0; i < pass.size(); ++i) {
      // Pass m starts at 1 + 18m and holds 22 consecutive indices. Starts up to 1 + 18 × 34 = 613
      // stay within the stop value 614, but the next one, 631, does not, which gives 35 passes.
      EXPECT_EQ(pass[i], static_cast<int>(1 + 18 * m + i));
    }
  }
  EXPECT_EQ(passes[1].front(), 19);
  EXPECT_EQ(passes[2].front(), 37);
  EXPECT_EQ(passes.back().front(), 613);
}

TEST(Overlay, PassesGoOnWhileTheirStartIsAtMostNextIndexLessTheSpan) {
  struct Case {
    float nextIndex;
    std::size_t passes;
  };
  // The span is 90 degrees; the second pass starts at 19.
  for (const Case& c : {Case{50, 1}, Case{108, 1}, Case{109, 2}, Case{703, 35}, Case{702, 34}}) {
    nec::PatternTable table = cutsPattern(37, 1);
    table.nextIndex = c.nextIndex;
    const std::vector<OverlayPass> passes = overlayPasses(table);
    EXPECT_EQ(passes.size(), c.passes) << c.nextIndex;
    for (const OverlayPass& pass : passes) EXPECT_EQ(pass.size(), 22u);
  }
}

TEST(Overlay, CountersBecomeIndicesRoundedHalfToEven) {
  nec::PatternTable table = cutsPattern(5, 1);
  table.thetaStep = 4;
  table.thetaMax = 74;    // R = 18.5
  table.nextIndex = 100;  // stop value 26: passes at 1 and 19.5
  const std::vector<OverlayPass> passes = overlayPasses(table);
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].size(), 22u);
  // 19.5 -> 20, then 20.5 -> 20, 21.5 -> 22, 22.5 -> 22, ... up to 40.5 -> 40.
  OverlayPass expected{20};
  // (i + 1) / 2 * 2 repeats each even step twice: i = 0 gives 20, i = 1 and 2 give 22, and i = 20
  // gives 40.
  for (int i = 0; i <= 20; ++i) expected.push_back(20 + (i + 1) / 2 * 2);
  EXPECT_EQ(passes[1], expected);
}

TEST(Overlay, NoPassReadsBeyondTheTable) {
  nec::PatternTable table = cutsPattern(160, 1);  // a full table
  table.nextIndex = 3101;                         // empty lines after it: stop value 3011
  const std::vector<OverlayPass> passes = overlayPasses(table);
  ASSERT_FALSE(passes.empty());
  for (const OverlayPass& pass : passes) {
    for (int index : pass) ASSERT_LE(index, nec::patternCapacity);
  }
  // The pass from 2989 would end at 3010; it ends with the table.
  EXPECT_EQ(passes.back().front(), 2989);
  EXPECT_EQ(passes.back().back(), 3000);
  EXPECT_EQ(passes.back().size(), 12u);
}

TEST(Overlay, PatternWithoutAUsableThetaStepIsNotDrawn) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float thetaStart, thetaStep, thetaMax;
  };
  // Every case leaves no pass at all: a step of 0 or below, a span of 0, an infinite or NaN span,
  // or a step that does not advance the counter.
  for (const Case& c : {Case{"a cut over phi", 0, 0, 90}, Case{"theta falling", 10, -5, 90},
                        Case{"no span", 0, 5, 0}, Case{"an endless span", 0, 5, inf},
                        Case{"a span that is no number", 0, 5, std::nanf("")},
                        Case{"a step too small to move on", 0, 1, 1e-9f}}) {
    SCOPED_TRACE(c.what);
    nec::PatternTable table = cutsPattern(37, 1);
    table.thetaStart = c.thetaStart;
    table.thetaStep = c.thetaStep;
    table.thetaMax = c.thetaMax;
    EXPECT_TRUE(overlayPasses(table).empty());

    // The rest of the frame is drawn.
    ViewSession view;
    const ViewState state = sideView();
    applyWindow(view.console(), state);
    drawFrame(view.console(), patternScene(farAway, table, nec::Trace::vertical), state);
    // No pixel takes colour 14, the overlay colour here, while the axis and the caption are still
    // drawn.
    EXPECT_EQ(countColour(view.screen(), 14, picture), 0);
    EXPECT_GT(countColour(view.screen(), state.yAxisColour, picture), 0);
    EXPECT_EQ(view.screen().rowText(2), "CAPTION FREQUENCY= 1.4000E+01 MHZ");
  }
}

TEST(Overlay, PatternPointsLie150TimesTheirValueFromTheOrigin) {
  nec::PatternTable table;
  const auto set = [&table](int index, int row, float value, float theta, float phi) {
    const auto i = static_cast<std::size_t>(index);
    table.values[static_cast<std::size_t>(row)][i] = value;
    table.values[nec::thetaColumn][i] = theta;
    table.values[nec::phiColumn][i] = phi;
  };
  set(1, nec::verticalColumn, 0.5f, 90, 90);
  set(2, nec::verticalColumn, 0.5f, 0, 0);
  set(3, nec::verticalColumn, 0, 45, 45);
  set(4, nec::horizontalColumn, 0.2f, 180, 0);
  struct Case {
    int row, index;
    SpacePoint at;
  };
  // The cases match spherical coordinates at 150 × value. Theta 90 and phi 90 at 0.5 give y = 75,
  // theta 0 gives z = 75, and theta 180 at 0.2 gives z = -30.
  for (const Case& c :
       {Case{nec::verticalColumn, 1, {0, 75, 0}}, Case{nec::verticalColumn, 2, {0, 0, 75}},
        Case{nec::verticalColumn, 3, {0, 0, 0}}, Case{nec::horizontalColumn, 4, {0, 0, -30}},
        Case{nec::verticalColumn, 4, {0, 0, 0}}}) {
    const SpacePoint p = patternPoint(table, c.row, c.index);
    EXPECT_NEAR(p.x, c.at.x, 1e-5) << c.index;
    EXPECT_NEAR(p.y, c.at.y, 1e-5) << c.index;
    EXPECT_NEAR(p.z, c.at.z, 1e-5) << c.index;
  }
}

// The golden picture: the overlay of a sphere of 1.8 units about the origin
// (cuts of 37 points, every value 0.0003), seen from phi 30 and theta 60
// over the grey picture area.
TEST(Overlay, DrawsTheLinesOfItsPassesAtFortyTimesTheProjection) {
  const nec::PatternTable table = cutsPattern(37, 0.0003f);
  ViewState state = sideView();
  state.phi = 30;
  state.theta = 60;
  ViewSession view;
  view.console().setViewport(picture.x1, picture.y1, picture.x2, picture.y2, 8);
  applyWindow(view.console(), state);
  drawPatternOverlay(view.console(), state, table, nec::Trace::vertical, 14);
  EXPECT_EQ(support::goldenDifference(view.screen(), "overlay-sphere"), "");
}

TEST(Overlay, ZeroPatternDrawsPointsAtTheOriginInTheScenesColour) {
  struct Case {
    nec::Trace trace;
    float value;  // of the vertical row; the horizontal one holds zeros
    int colour;
  };
  // With a vertical value of 0, or with the horizontal trace reading zeros, every point lies 150 ×
  // 0 from the origin. All of them collapse onto the single pixel (167, 150).
  for (const Case& c : {Case{nec::Trace::vertical, 0, 14}, Case{nec::Trace::horizontal, 1, 15}}) {
    const nec::PatternTable table = cutsPattern(37, c.value);
    ViewSession view;
    const ViewState state = sideView();
    applyWindow(view.console(), state);
    drawFrame(view.console(), patternScene(farAway, table, c.trace, c.colour), state);
    EXPECT_EQ(countColour(view.screen(), c.colour, belowText), 1);
    EXPECT_EQ(view.screen().pixel(167, 150), c.colour);
  }
}

TEST(Overlay, ATraceThatNamesNoRowIsOutOfRange) {
  const nec::PatternTable table = cutsPattern(37, 1);
  // -1 and 5 are cast into Trace values outside its named ones. Each must fail as a subscript out
  // of range inside drawPatternOverlay.
  for (int row : {-1, 5}) {
    ViewSession view;
    const ViewState state = sideView();
    applyWindow(view.console(), state);
    EXPECT_FAILURE(
        drawPatternOverlay(view.console(), state, table, static_cast<nec::Trace>(row), 14),
        platform::FailureKind::subscriptOutOfRange, "drawPatternOverlay")
        << row;
  }
}

TEST(Caption, IsWrittenInEveryFrame) {
  const nec::PatternTable table = cutsPattern(37, 0.0003f);
  ViewSession view("b{LEFT}");
  const Scene scene = patternScene(farAway, table, nec::Trace::vertical);
  ViewState state = sideView();
  view.runKeys(scene, state);
  const platform::Screen& screen = view.screen();
  // After the keys have redrawn the view, the caption must still stand on row 2, and colour 14
  // must fill 4085 pixels below the text.
  EXPECT_EQ(textAt(screen, 2, 1, 33), "CAPTION FREQUENCY= 1.4000E+01 MHZ");
  EXPECT_EQ(countColour(screen, 14, belowText), 4085);
}

}  // namespace
}  // namespace viewer3d
