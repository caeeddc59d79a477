#include <gtest/gtest.h>

#include <vector>

#include "lobedeck/plot.h"
#include "plot_support.h"

namespace lobedeck {
namespace {

using platform::Screen;

const Screen& frame() {
  static const Screen screen = plottest::plotScreenAfter(drawPlotFrame);
  return screen;
}

// Column 321 holds no radial, so its magenta pixels are where the ten
// circles cross it: 20, 40, ..., 200 pixels above and below the centre.
TEST(PlotFrame, TheTenCirclesCrossColumn321AtTheirRadii) {
  std::vector<int> crossings;
  for (int y = 0; y < 480; ++y) {
    if (frame().pixel(321, y) == 5) crossings.push_back(y);
  }
  std::vector<int> expected;
  for (int radius = 200; radius >= 20; radius -= 20) expected.push_back(240 - radius);
  for (int radius = 20; radius <= 200; radius += 20) expected.push_back(240 + radius);
  EXPECT_EQ(crossings, expected);
}

// The radials run from the innermost circle to the outer one: on the axes
// every pixel from radius 20 to 200 is magenta, none inside radius 20.
TEST(PlotFrame, RadialsOnTheAxesRunFromRadius20To200) {
  for (plottest::Towards direction : {plottest::Towards::up, plottest::Towards::right,
                                      plottest::Towards::down, plottest::Towards::left}) {
    for (int radius = 0; radius <= 202; ++radius) {
      const platform::Point p = plottest::pixelTowards(direction, radius);
      const int colour = frame().pixel(static_cast<int>(p.x), static_cast<int>(p.y));
      const int expected = radius >= 20 && radius <= 200 ? 5 : 0;
      EXPECT_EQ(colour, expected) << "radius " << radius << " towards "
                                  << static_cast<int>(direction);
    }
  }
}

// Near the outer ends of some oblique radials the grid's own constant
// 0.01745 and pi / 180 light neighbouring pixels.
TEST(PlotFrame, ObliqueRadialsTurnWithTheGridConstant) {
  struct Pair {
    int degrees;
    int onX, onY;    // lit by the radial
    int offX, offY;  // where pi / 180 would have put it
  };
  for (const Pair& pair : {Pair{130, 167, 368, 168, 368}, Pair{220, 447, 392, 448, 392},
                           Pair{250, 506, 308, 507, 308}, Pair{340, 389, 53, 388, 53}}) {
    EXPECT_EQ(frame().pixel(pair.onX, pair.onY), 5) << pair.degrees;
    EXPECT_EQ(frame().pixel(pair.offX, pair.offY), 0) << pair.degrees;
  }
}

TEST(PlotFrame, AxisMarksAreLightGrey) {
  struct Mark {
    int x, y;
  };
  // The X right of the grid, the Y below it.
  for (const Mark& mark :
       {Mark{540, 244}, Mark{544, 236}, Mark{542, 240}, Mark{540, 236}, Mark{544, 244},
        Mark{320, 465}, Mark{325, 455}, Mark{320, 455}, Mark{323, 458}}) {
    EXPECT_EQ(frame().pixel(mark.x, mark.y), 7) << mark.x << ", " << mark.y;
  }
  EXPECT_EQ(frame().pixel(320, 240), 0) << "the centre stays empty";
}

}  // namespace
}  // namespace lobedeck
