#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "lobedeck/plot.h"
#include "plot_support.h"
#include "tests/support/screen.h"

namespace lobedeck {
namespace {

using platform::Point;
using platform::Screen;
using plottest::Line;
using plottest::pixelTowards;
using plottest::Towards;

constexpr nec::Trace vertical = nec::Trace::vertical;
constexpr nec::Trace horizontal = nec::Trace::horizontal;
constexpr nec::Trace unnamed = nec::Trace::unnamed;

Screen traced(const nec::PatternTable& table, float plotScale, nec::Trace trace) {
  return plottest::plotScreenAfter([&](platform::Console& console) {
    EXPECT_EQ(drawTrace(console, table, plotScale, trace), TraceOutcome::drawn);
  });
}

Point up(double r) {
  return pixelTowards(Towards::up, r);
}
Point right(double r) {
  return pixelTowards(Towards::right, r);
}
Point down(double r) {
  return pixelTowards(Towards::down, r);
}
Point left(double r) {
  return pixelTowards(Towards::left, r);
}

// Blocks of four lines, theta 0, 90, 180 and 270 (N = 3); the value of each
// line is its index times ten, so that every point is a pixel of its own.
std::vector<Line> compassBlocks(int blocks) {
  std::vector<Line> lines;
  for (int block = 0; block < blocks; ++block) {
    for (float theta : {0.0f, 90.0f, 180.0f, 270.0f}) {
      lines.push_back({theta, 0, 10.0f * static_cast<float>(lines.size() + 1)});
    }
  }
  return lines;
}

// One block and nothing after it: the peak search looks at index 2 only and
// the curve's last segment goes to index 5, which holds zeros: the centre.
TEST(VerticalPattern, ASingleBlockReturnsToTheCentre) {
  const auto table = plottest::summarisedTableOf(compassBlocks(1));
  EXPECT_EQ(
      support::pixelDifference(
          traced(*table, 1, vertical),
          plottest::polylineScreen({up(10), right(20), down(30), left(40), plottest::centre}, 14)),
      "");
}

// A point at the peak value lies on the outer circle of the grid, 200 pixels
// from the centre.
TEST(VerticalPattern, ThePeakLiesOnTheOuterCircle) {
  const Screen grid = plottest::plotScreenAfter(drawPlotFrame);
  for (float theta : {30.0f, 45.0f, 90.0f, 135.0f, 180.0f, 200.0f, 270.0f, 315.0f, 355.0f}) {
    // The centre, the peak, the centre.
    const auto table = plottest::summarisedTableOf({{0, 0, 0}, {theta, 0, 3.7f}});
    const Screen curve = traced(*table, 200 / table->fieldPeak, vertical);
    double farthest = 0;
    int farX = 0, farY = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const double distance = std::hypot(x - 320, y - 240);
        if (curve.pixel(x, y) == 14 && distance > farthest) {
          farthest = distance;
          farX = x;
          farY = y;
        }
      }
    }
    EXPECT_NEAR(farthest, 200, 0.71) << "theta " << theta;
    // The circle is drawn pixel by pixel too: it passes next to the point.
    int circleNearby = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) circleNearby += grid.pixel(farX + dx, farY + dy) == 5;
    }
    EXPECT_GT(circleNearby, 0) << "theta " << theta << " at " << farX << ", " << farY;
  }
}

// A hundred turns show the curves' own 0.017453 for pi / 180: the point
// ends up two pixels left of straight up, where pi / 180 would put it.
TEST(VerticalPattern, PeaksLandOnTheirPixels) {
  struct Case {
    float theta;
    Point peak;
  };
  for (const Case& c :
       {Case{90, right(200)}, Case{180, down(200)}, Case{270, left(200)}, Case{36000, {318, 40}}}) {
    const auto table = plottest::summarisedTableOf({{0, 0, 0}, {c.theta, 0, 0.25f}});
    EXPECT_EQ(support::pixelDifference(
                  traced(*table, 200 / table->fieldPeak, vertical),
                  plottest::polylineScreen({plottest::centre, c.peak, plottest::centre}, 14)),
              "")
        << "theta " << c.theta;
  }
}

// The counter restarts every N = 3 lines, at indices 3, 6, 9: a peak at
// index 6 starts the curve after index 6, at index 10 after index 9. Of two
// equal peaks the earlier decides.
TEST(VerticalPattern, TheEarlierOfTwoEqualPeaksChoosesTheBlock) {
  std::vector<Line> lines = compassBlocks(3);
  lines[6 - 1].vertical = 200;
  lines[10 - 1].vertical = 200;
  const auto table = plottest::summarisedTableOf(lines);
  EXPECT_EQ(support::pixelDifference(
                traced(*table, 1, vertical),
                plottest::polylineScreen({down(70), left(80), up(90), right(200), down(110)}, 14)),
            "");
}

// A table filled to its last index with the peak in the last block: the
// curve would need indices 3001 and 3002 and ends at 3000 instead.
TEST(VerticalPattern, EndsAtTheTablesLastIndex) {
  std::vector<Line> lines = compassBlocks(750);
  for (Line& line : lines) line.vertical = 10;
  lines[2998 - 1].vertical = 200;
  lines[2999 - 1].vertical = 150;
  lines[3000 - 1].vertical = 100;
  const auto table = plottest::summarisedTableOf(lines);
  ASSERT_EQ(table->nextIndex, 3001);
  EXPECT_EQ(
      support::pixelDifference(traced(*table, 1, vertical),
                               plottest::polylineScreen({right(200), down(150), left(100)}, 14)),
      "");
}

// Points far beyond the screen are clipped to its edge, never wrapped round.
TEST(VerticalPattern, FarPointsAreClippedNotWrapped) {
  struct Case {
    std::vector<Line> lines;  // one block, N = 1
    std::vector<Point> curve;
  };
  const std::vector<Case> cases{
      {{{0, 0, 1e12f}, {90, 0, 0}}, {{320, 0}, plottest::centre}},
      {{{0, 0, 0}, {90, 0, 1e6f}}, {plottest::centre, {639, 240}, plottest::centre}},
      {{{0, 0, 0}, {180, 0, 3e9f}}, {plottest::centre, {320, 479}, plottest::centre}},
  };
  for (const Case& c : cases) {
    const auto table = plottest::summarisedTableOf(c.lines);
    EXPECT_EQ(support::pixelDifference(traced(*table, 1, vertical),
                                       plottest::polylineScreen(c.curve, 14)),
              "")
        << "theta " << c.lines[1].theta;
  }
}

// Blocks of three lines (theta 0, 90, 180; N = 2) at phi 0, 90, 180, 270.
// With the peak at theta 90, phi 0 points right and phi 90 up.
std::vector<Line> conicalBlocks() {
  std::vector<Line> lines;
  for (float phi : {0.0f, 90.0f, 180.0f, 270.0f}) {
    for (float theta : {0.0f, 90.0f, 180.0f}) lines.push_back({theta, phi, 10});
  }
  lines[2 - 1].vertical = 200;
  lines[5 - 1].vertical = 150;
  lines[8 - 1].vertical = 100;
  lines[11 - 1].vertical = 50;
  return lines;
}

// The windows are indices 3-5, 5-7, 7-9 and 9-11 (nextIndex 13), one more
// for each line beyond; each takes its last line at the start point's theta,
// then a line closes the curve.
TEST(HorizontalPattern, WindowsAndTheirMatches) {
  struct Case {
    const char* name;
    std::map<int, Line> changed;  // lines of conicalBlocks() replaced, by index
    std::vector<Point> curve;
  };
  const std::vector<Case> cases{
      {"every window matches", {}, {right(200), up(150), up(150), left(100), down(50), right(200)}},
      {"the first window has no match and goes to the centre",
       {{5, {45, 90, 150}}},
       {right(200), plottest::centre, plottest::centre, left(100), down(50), right(200)}},
      {"a later window without a match repeats the point",
       {{8, {45, 180, 100}}},
       {right(200), up(150), up(150), up(150), down(50), right(200)}},
      {"of equal start values the first chooses theta 0",
       {{1, {0, 0, 120}},
        {2, {90, 0, 120}},
        {4, {0, 90, 30}},
        {7, {0, 180, 40}},
        {10, {0, 270, 60}}},
       {right(120), up(30), left(40), left(40), down(60), right(120)}},
      {"the last window reaches the line after the blocks, the last match wins",
       {{13, {90, 0, 70}}},
       {right(200), up(150), up(150), left(100), down(50), right(70), right(200)}},
      {"of equal peaks the earlier sets the direction of phi",
       {{6, {180, 90, 200}}},
       {right(200), up(150), up(150), left(100), down(50), right(200)}},
  };
  for (const Case& c : cases) {
    std::vector<Line> lines = conicalBlocks();
    for (const auto& [index, line] : c.changed) {
      lines.resize(std::max<std::size_t>(lines.size(), static_cast<std::size_t>(index)));
      lines[static_cast<std::size_t>(index) - 1] = line;
    }
    const auto table = plottest::summarisedTableOf(lines);
    EXPECT_EQ(support::pixelDifference(traced(*table, 1, horizontal),
                                       plottest::polylineScreen(c.curve, 15)),
              "")
        << c.name;
  }
}

TEST(HorizontalPattern, TheUnnamedTraceDrawsItInLightRed) {
  const auto table = plottest::summarisedTableOf(conicalBlocks());
  Screen expected = traced(*table, 1, horizontal);
  std::replace(expected.pixels.begin(), expected.pixels.end(), std::uint8_t{15}, std::uint8_t{12});
  EXPECT_EQ(support::pixelDifference(traced(*table, 1, unnamed), expected), "");
}

// Blank lines after the table push nextIndex far beyond it; the windows stop
// at index 3000, where the only match of the start point's theta stands.
TEST(HorizontalPattern, WindowsEndAtTheTablesLastIndex) {
  std::vector<Line> lines(3000, Line{0, 0, 10});
  lines[1 - 1] = {7, 0, 100};
  lines[3000 - 1] = {7, 90, 90};
  const auto table = plottest::tableOf(lines);
  table->nextIndex = 5001;
  table->thetaStart = 0;
  table->thetaStep = 1;
  table->thetaMax = 3;
  // No line beats index 1, so the peak's theta stays 0: phi 0 points up.
  EXPECT_EQ(support::pixelDifference(
                traced(*table, 1, horizontal),
                plottest::polylineScreen({up(100), plottest::centre, left(90), up(100)}, 15)),
            "");
}

// N stays a real number: the vertical curve takes the indices j <= N + 2,
// and a window runs from its start to its start + N, each rounded half to
// even: with N = 1.5 the first window is indices 2 to 4, with N = 2.5 it is
// 4 to 6. Theta 5 at index 1 is the start point's elevation; the peak stays
// at index 1, so phi 0 points up and phi 90 left.
TEST(Trace, AFractionalBlockLengthIsRoundedOnlyWhereAnIndexIsFormed) {
  struct Case {
    const char* name;
    float blockLength;
    nec::Trace trace;
    std::vector<Line> lines;
    std::vector<Point> curve;
  };
  const std::vector<Case> cases{
      {"j up to 3.5",
       1.5f,
       vertical,
       {{0, 0, 100}, {90, 0, 100}, {180, 0, 100}, {270, 0, 100}},
       {up(100), right(100), down(100)}},
      {"2.5 rounds down to 2",
       1.5f,
       horizontal,
       {{5, 0, 100}, {5, 90, 80}, {0, 0, 10}, {0, 0, 10}, {0, 0, 10}, {0, 0, 10}},
       {up(100), left(80), left(80), up(100)}},
      {"3.5 rounds up to 4",
       2.5f,
       horizontal,
       {{5, 0, 100},
        {0, 0, 10},
        {5, 90, 80},
        {0, 0, 10},
        {0, 0, 10},
        {0, 0, 10},
        {0, 0, 10},
        {0, 0, 10}},
       {up(100), plottest::centre, plottest::centre, up(100)}},
  };
  for (const Case& c : cases) {
    const auto table = plottest::tableOf(c.lines);
    table->thetaStart = 0;
    table->thetaStep = 1;
    table->thetaMax = c.blockLength;
    EXPECT_EQ(
        support::pixelDifference(traced(*table, 1, c.trace),
                                 plottest::polylineScreen(c.curve, lobedeck::traceColour(c.trace))),
        "")
        << c.name;
  }
}

// Both curves need a positive finite block length (thetaMax - thetaStart) /
// thetaStep; without one nothing is drawn.
TEST(Trace, RefusedWithoutAUsableBlockLength) {
  struct Case {
    float thetaStart, thetaStep, thetaMax;
    TraceOutcome outcome;
  };
  for (const Case& c : {Case{0, 0, 90, TraceOutcome::zeroThetaStep},
                        Case{90, 10, 0, TraceOutcome::invalidBlockLength},
                        Case{0, 10, 0, TraceOutcome::invalidBlockLength},
                        Case{-10, -10, 0, TraceOutcome::invalidBlockLength},
                        Case{0, 1e-40f, 1e30f, TraceOutcome::invalidBlockLength}}) {
    const auto table = plottest::tableOf(compassBlocks(2));
    table->thetaStart = c.thetaStart;
    table->thetaStep = c.thetaStep;
    table->thetaMax = c.thetaMax;
    for (const nec::Trace trace : {unnamed, vertical, horizontal}) {
      const Screen screen = plottest::plotScreenAfter([&](platform::Console& console) {
        EXPECT_EQ(drawTrace(console, *table, 1, trace), c.outcome);
      });
      EXPECT_EQ(std::count(screen.pixels.begin(), screen.pixels.end(), 0), 640 * 480);
    }
    EXPECT_FALSE(traceMessage(c.outcome).empty());
  }
}

// Block lengths far from whole numbers of lines still give curves that end:
// every loop is bounded by the table, whatever N is.
TEST(Trace, ExtremeBlockLengthsEnd) {
  const auto table = plottest::tableOf(compassBlocks(750));
  table->thetaStart = 0;
  for (float thetaMax : {1e-3f, 0.5f, 2999.5f, 1e30f}) {
    table->thetaStep = 1;
    table->thetaMax = thetaMax;
    for (const nec::Trace trace : {vertical, horizontal}) {
      const Screen screen = plottest::plotScreenAfter([&](platform::Console& console) {
        EXPECT_EQ(drawTrace(console, *table, 0.01f, trace), TraceOutcome::drawn);
      });
      EXPECT_GT(
          std::count(screen.pixels.begin(), screen.pixels.end(), lobedeck::traceColour(trace)), 0)
          << "N = " << thetaMax << ", trace " << nec::rowOf(trace);
    }
  }
}

}  // namespace
}  // namespace lobedeck
