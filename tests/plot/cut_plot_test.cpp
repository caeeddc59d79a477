// The scales of the plot types: a point of a curve lies where its angle and
// its value say, on the very ring or grid line of its value.

#include "lobedeck/cut_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "plot_support.h"

namespace lobedeck {
namespace {

using nec::CutKind;
using platform::Screen;
using plottest::GainLine;

constexpr int yellow = platform::colour::yellow;
constexpr int magenta = platform::colour::magenta;

struct Drawn {
  Screen frame;  // the grid alone
  Screen plot;   // the grid and the vertical curve
};

Drawn drawnCut(PlotType type, const nec::PatternTable& table, CutKind kind) {
  const std::optional<nec::PatternCut> cut = nec::cutThrough(table, *nec::peakOf(table), kind);
  EXPECT_TRUE(cut);
  const CutScale scale = scaleOf(type, table, *cut);
  const auto draw = [&](bool curve) {
    return plottest::plotScreenAfter([&](platform::Console& console) {
      drawCutFrame(console, scale);
      if (curve) drawCutTrace(console, scale, table, *cut, nec::Trace::vertical);
    });
  };
  return {draw(false), draw(true)};
}

int at(const Screen& screen, double x, double y) {
  return screen.pixel(static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)));
}

// Whether a pixel of `colour` lies within one pixel of (x, y).
bool near(const Screen& screen, double x, double y, int colour) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (at(screen, x + dx, y + dy) == colour) return true;
    }
  }
  return false;
}

TEST(CutScales, TheArrlScaleTakesTheRadiusTimes089ForEach2dB) {
  EXPECT_DOUBLE_EQ(arrlRadius(0), 200);
  EXPECT_DOUBLE_EQ(arrlRadius(-2), 200 * 0.89);
  EXPECT_DOUBLE_EQ(arrlRadius(-10), 200 * std::pow(0.89, 5));
  EXPECT_NEAR(arrlRadius(-30), 34.82, 0.01);
}

// A vertical gain 10 dB below the largest total gain all round the cone:
// every point of its curve lies on the -10 dB ring, the one pixel of the
// ring on each axis, the ring's own pixels near it elsewhere.
TEST(CutScales, APointTenDecibelsDownLiesOnTheMinus10Ring) {
  const auto table = plottest::gainTableOf(
      plottest::coneOf(90, 30, [](int) { return GainLine{.vertical = 0, .total = 10}; }));
  const Drawn drawn = drawnCut(PlotType::logPolar, *table, CutKind::azimuth);
  const double radius = arrlRadius(-10);
  for (int phi = 0; phi < 360; phi += 30) {
    SCOPED_TRACE(phi);
    // Phi 0 points right and phi 90 up.
    const double x = plottest::centre.x + radius * std::cos(phi * std::numbers::pi / 180);
    const double y = plottest::centre.y - radius * std::sin(phi * std::numbers::pi / 180);
    if (phi % 90 == 0) {
      EXPECT_EQ(at(drawn.frame, x, y), magenta);
    } else {
      EXPECT_TRUE(near(drawn.frame, x, y, magenta));
    }
    EXPECT_EQ(at(drawn.plot, x, y), yellow);
  }
  EXPECT_EQ(at(drawn.plot, plottest::centre.x + arrlRadius(-6) + 2, plottest::centre.y), magenta)
      << "nothing out at the -6 dB ring";
}

// The elevation cut: theta clockwise from straight up, the far side of the
// plane (phi 180) on the left.
TEST(CutScales, TheFarSideOfThePlaneIsOnTheLeft) {
  std::vector<GainLine> lines;
  for (const float phi : {0.0f, 180.0f}) {
    for (int theta = 0; theta <= 180; theta += 30) {
      const float total = phi == 0 && theta == 90 ? 0.0f : -6.0f;
      lines.push_back({static_cast<float>(theta), phi, total, -999.99f, total});
    }
  }
  const auto table = plottest::gainTableOf(lines);
  const Drawn drawn = drawnCut(PlotType::logPolar, *table, CutKind::elevation);
  const double r = arrlRadius(-6);
  EXPECT_EQ(at(drawn.plot, plottest::centre.x + 200, plottest::centre.y), yellow) << "the peak";
  EXPECT_EQ(at(drawn.plot, plottest::centre.x - r * std::sin(std::numbers::pi / 3),
               plottest::centre.y - r * std::cos(std::numbers::pi / 3)),
            yellow)
      << "theta 60 at phi 180";
  EXPECT_EQ(at(drawn.plot, plottest::centre.x - r, plottest::centre.y), yellow)
      << "theta 90 at phi 180";
}

// The linear plot: -180 to 180 degrees over pixels 120 to 600, 0 to -40 dB
// over pixels 96 to 416. A gain 20 dB down lies on the -20 dB line where it
// crosses the line of its angle; 15 dB down half-way to the next line.
TEST(CutScales, APointOfTheLinearPlotStandsAtItsAngleAndDecibels) {
  const auto table = plottest::gainTableOf(plottest::coneOf(90, 15, [](int phi) {
    const float vertical = phi == 45 ? -5.0f : phi == 240 ? -999.99f : -10.0f;
    return GainLine{.vertical = vertical, .total = 10};
  }));
  const Drawn drawn = drawnCut(PlotType::linear, *table, CutKind::azimuth);
  for (int angle = -150; angle <= 180; angle += 30) {
    SCOPED_TRACE(angle);
    if (angle == -120) continue;  // phi 240, below the plot
    const double x = 120 + (angle + 180) * 480.0 / 360;
    EXPECT_EQ(at(drawn.frame, x, 256), magenta);
    EXPECT_EQ(at(drawn.plot, x, 256), yellow);
  }
  EXPECT_EQ(at(drawn.plot, 120 + 225 * 480.0 / 360, 96 + 15 * 8), yellow) << "-15 dB at 45 degrees";
  EXPECT_EQ(at(drawn.frame, 120 + 225 * 480.0 / 360, 96 + 15 * 8), platform::colour::black);
  EXPECT_EQ(at(drawn.plot, 120 + 60 * 480.0 / 360, 416), yellow)
      << "below -40 dB, on the bottom line";
  // Phi 180 stands at both ends: the curve comes back in on the left.
  EXPECT_EQ(at(drawn.plot, 120, 256), yellow);
  EXPECT_EQ(at(drawn.plot, 600, 256), yellow);
}

// The polar plot of a cut: the field as read, its largest value on the outer
// circle.
TEST(CutScales, ThePolarCutPutsItsLargestFieldOnTheOuterCircle) {
  const auto table = plottest::gainTableOf(plottest::coneOf(90, 30, [](int phi) {
    // Fields of 2 and 1: 20 log 2 dB apart.
    return GainLine{.vertical = phi == 0 ? 20 * std::log10(2.0f) : 0.0f, .total = 10};
  }));
  const Drawn drawn = drawnCut(PlotType::polar, *table, CutKind::azimuth);
  EXPECT_EQ(at(drawn.plot, 520, 240), yellow);
  EXPECT_EQ(at(drawn.plot, 320, 140), yellow);
  EXPECT_EQ(at(drawn.plot, 220, 240), yellow);
}

TEST(CutScales, WordsOfConfigDat) {
  EXPECT_EQ(plotTypeOf("polar"), PlotType::polar);
  EXPECT_EQ(plotTypeOf("lpolar"), PlotType::logPolar);
  EXPECT_EQ(plotTypeOf("linear"), PlotType::linear);
  for (const char* other : {"bars", "LPOLAR", ""}) EXPECT_EQ(plotTypeOf(other), PlotType::polar);
  EXPECT_EQ(cutKindOf("HRP"), CutKind::azimuth);
  for (const char* other : {"VRP", "hrp", "XRP", ""})
    EXPECT_EQ(cutKindOf(other), CutKind::elevation);
}

}  // namespace
}  // namespace lobedeck
