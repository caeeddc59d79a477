// The peak of the total gain, the two cuts through it and what they tell,
// on pattern tables made in code.

#include "nec/pattern_cut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nec {
namespace {

struct Direction {
  float theta = 0;
  float phi = 0;
  float total = 0;
};

// The pattern proper of the directions, in their order, on the heap.
std::unique_ptr<PatternTable> tableOf(const std::vector<Direction>& directions) {
  auto table = std::make_unique<PatternTable>();
  int index = 0;
  for (const Direction& d : directions) {
    ++index;
    table->values[thetaColumn][index] = d.theta;
    table->values[phiColumn][index] = d.phi;
    table->gains[static_cast<int>(Gain::total)][index] = d.total;
  }
  table->patternLines = index;
  table->nextIndex = static_cast<float>(index + 1);
  return table;
}

// A listing as NEC prints it: phi from `phiFrom` to `phiTo`, theta from
// `thetaFrom` to `thetaTo` inside each phi, the total gain from `gain`.
std::vector<Direction> sweep(int thetaFrom, int thetaTo, int thetaStep, int phiFrom, int phiTo,
                             int phiStep, const std::function<float(int, int)>& gain) {
  std::vector<Direction> directions;
  for (int phi = phiFrom; phi <= phiTo; phi += phiStep) {
    for (int theta = thetaFrom; theta <= thetaTo; theta += thetaStep) {
      directions.push_back({static_cast<float>(theta), static_cast<float>(phi), gain(theta, phi)});
    }
  }
  return directions;
}

std::vector<int> anglesOf(const PatternCut& cut) {
  std::vector<int> angles;
  for (const CutPoint& point : cut.points) angles.push_back(point.angle);
  return angles;
}

TEST(PatternPeak, IsTheLargestTotalGainOfThePatternProperFirstOfEqual) {
  auto table = tableOf({{0, 0, 1}, {10, 20, 5}, {20, 40, 5}, {30, 60, 3}});
  const std::optional<PatternPeak> peak = peakOf(*table);
  ASSERT_TRUE(peak);
  EXPECT_EQ(peak->index, 2);
  EXPECT_EQ(peak->gain, 5);
  EXPECT_EQ(peak->theta, 10);
  EXPECT_EQ(peak->phi, 20);

  // A larger gain after the pattern proper is not the antenna's.
  table->gains[static_cast<int>(Gain::total)][5] = 50;
  EXPECT_EQ(peakOf(*table)->index, 2);
  table->patternLines = 0;
  EXPECT_FALSE(peakOf(*table));
}

// A whole sphere in steps of 30 degrees, phi 0 to 360: the elevation cut is
// the plane of the peak's phi and the phi opposite it, each direction once.
TEST(PatternCuts, TheElevationCutIsTheWholePlaneOfThePeak) {
  const auto table = tableOf(sweep(0, 180, 30, 0, 360, 90, [](int theta, int phi) {
    return theta == 60 && phi == 90 ? 10.0f : 0.0f;
  }));
  const PatternPeak peak = *peakOf(*table);
  const std::optional<PatternCut> cut = cutThrough(*table, peak, CutKind::elevation);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->through, 90);
  EXPECT_EQ(anglesOf(*cut), (std::vector<int>{-15000, -12000, -9000, -6000, -3000, 0, 3000, 6000,
                                              9000, 12000, 15000, 18000}));
  EXPECT_EQ(cut->step, 3000);
  // Theta 0 and 180 lie on both sides: their first lines, those of phi 90.
  const auto lineAt = [&](int angle) {
    for (const CutPoint& point : cut->points) {
      if (point.angle == angle) return point.index;
    }
    return 0;
  };
  EXPECT_EQ(table->value(phiColumn, lineAt(0)), 90);
  EXPECT_EQ(table->value(phiColumn, lineAt(18000)), 90);
  EXPECT_EQ(table->value(phiColumn, lineAt(-6000)), 270);
  EXPECT_EQ(table->value(thetaColumn, lineAt(-6000)), 60);
  for (std::size_t i = 0; i < cut->points.size(); ++i) EXPECT_TRUE(joinsNext(*cut, i)) << i;
}

TEST(PatternCuts, TheAzimuthCutIsTheConeOfThePeaksTheta) {
  const auto table = tableOf(sweep(0, 90, 45, 0, 360, 90, [](int theta, int phi) {
    return theta == 45 && phi == 0 ? 10.0f : 0.0f;
  }));
  const std::optional<PatternCut> cut = cutThrough(*table, *peakOf(*table), CutKind::azimuth);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->through, 45);
  EXPECT_EQ(anglesOf(*cut), (std::vector<int>{-9000, 0, 9000, 18000}));
  // Phi 0 comes from its own line, not from phi 360 at the end.
  EXPECT_EQ(cut->points[1].index, 2);
}

// A cut joins neighbours only: the half plane above the ground has a break
// below it.
TEST(PatternCuts, ACurveDoesNotCrossABreakInTheCut) {
  const auto table = tableOf(
      sweep(0, 90, 10, 0, 350, 10, [](int theta, int) { return static_cast<float>(theta) / 10; }));
  const std::optional<PatternCut> cut = cutThrough(*table, *peakOf(*table), CutKind::elevation);
  ASSERT_TRUE(cut);
  ASSERT_EQ(cut->points.size(), 19u);  // -90 to 90
  EXPECT_EQ(cut->step, 1000);
  for (std::size_t i = 0; i + 1 < cut->points.size(); ++i) EXPECT_TRUE(joinsNext(*cut, i)) << i;
  EXPECT_FALSE(joinsNext(*cut, 18));
  EXPECT_EQ(gapAfter(*cut, 18), 18000);
}

TEST(PatternCuts, AListingWithoutNeighbouringDirectionsOnTheCutHasNoSuchCut) {
  struct Case {
    const char* name;
    std::vector<Direction> directions;
    bool elevation, azimuth;
  };
  const auto flat = [](int, int) { return 1.0f; };
  const Case cases[] = {
      {"one phi", sweep(0, 180, 10, 0, 0, 10, flat), true, false},
      {"one theta", sweep(90, 90, 10, 0, 350, 10, flat), false, true},
      {"phi 0 and 180", sweep(0, 180, 10, 0, 180, 180, flat), true, false},
      {"one line", {{90, 0, 1}}, false, false},
  };
  for (const Case& c : cases) {
    const auto table = tableOf(c.directions);
    const PatternPeak peak = *peakOf(*table);
    EXPECT_EQ(cutThrough(*table, peak, CutKind::elevation).has_value(), c.elevation) << c.name;
    EXPECT_EQ(cutThrough(*table, peak, CutKind::azimuth).has_value(), c.azimuth) << c.name;
  }
}

// An azimuth cut in steps of 10 degrees whose peak of 10 dBi falls to 8.5
// and 6 dBi 10 and 20 degrees away: -3 dB lies 16 degrees off on each side.
// Behind it, -5 dBi.
float lobe(int phi, int peakPhi) {
  const int off = std::abs(((phi - peakPhi) % 360 + 540) % 360 - 180);
  switch (off) {
    case 0:
      return 10;
    case 10:
      return 8.5;
    case 20:
      return 6;
    case 180:
      return -5;
    default:
      return -10;
  }
}

TEST(PatternCuts, FiguresOfTheCut) {
  struct Case {
    const char* name;
    std::vector<Direction> directions;
    std::optional<float> frontToBack;
    std::optional<float> beamwidth;
  };
  const auto around = [](int peakPhi, int from, int to) {
    return sweep(90, 90, 10, from, to, 10, [=](int, int phi) { return lobe(phi, peakPhi); });
  };
  const Case cases[] = {
      {"the whole circle", around(0, 0, 350), 15, 32},
      {"the peak at 180, the beam across the cut's end", around(180, 0, 350), 15, 32},
      {"phi from -180 to 180", around(0, -180, 180), 15, 32},
      {"no opposite direction", around(0, -90, 90), std::nullopt, 32},
      {"one side ends before -3 dB", around(0, 0, 90), std::nullopt, std::nullopt},
      {"never 3 dB down",
       sweep(90, 90, 10, 0, 350, 10, [](int, int phi) { return phi == 0 ? 2.0f : 0.0f; }), 2,
       std::nullopt},
      // Phi 300 comes first around the cut, phi 0 first in the listing.
      {"two equal peaks: the listing's first",
       sweep(90, 90, 10, 0, 350, 10,
             [](int, int phi) {
               switch (phi) {
                 case 0:
                 case 300:
                   return 10.0f;
                 case 180:
                   return 0.0f;
                 case 120:
                   return -10.0f;
                 default:
                   return -20.0f;
               }
             }),
       10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto table = tableOf(c.directions);
    const std::optional<PatternCut> cut = cutThrough(*table, *peakOf(*table), CutKind::azimuth);
    ASSERT_TRUE(cut);
    const CutFigures figures = figuresOf(*table, *cut);
    EXPECT_EQ(figures.frontToBack.has_value(), c.frontToBack.has_value());
    if (figures.frontToBack && c.frontToBack) {
      EXPECT_FLOAT_EQ(*figures.frontToBack, *c.frontToBack);
    }
    EXPECT_EQ(figures.beamwidth.has_value(), c.beamwidth.has_value());
    if (figures.beamwidth && c.beamwidth) {
      EXPECT_NEAR(*figures.beamwidth, *c.beamwidth, 1e-4);
    }
  }
}

TEST(PatternCuts, AnglesAreHundredthsAroundTheCut) {
  const struct {
    float degrees;
    int hundredths;
  } cases[] = {{0, 0},        {12.35f, 1235}, {180, 18000}, {-180, 18000},
               {190, -17000}, {360, 0},       {-90, -9000}, {725, 500}};
  for (const auto& c : cases) EXPECT_EQ(hundredthsAround(c.degrees), c.hundredths) << c.degrees;
  // A value far beyond a turn is still a direction, not an overflow.
  const int far = hundredthsAround(1e30f);
  EXPECT_GT(far, -18000);
  EXPECT_LE(far, 18000);
}

}  // namespace
}  // namespace nec
