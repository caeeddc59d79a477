// Home fits the structure to the view, A the current scale to the largest
// current; the title says while part of the structure lies outside the
// picture.

#include "tests/support/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/numbers.h"
#include "tests/support/hint_log.h"
#include "viewer_testing.h"

namespace viewer3d {
namespace {

struct Structure {
  std::string_view what;
  nec::WireList wires;
};

// A Yagi's three elements along y at height z, the boom along x from x0.
nec::WireList yagiAt(float x0, float y0, float z) {
  return wiresOf({piece({x0, y0 - 2.7f, z}, {x0, y0 + 2.7f, z}, 1),
                  piece({x0 + 2, y0 - 2.5f, z}, {x0 + 2, y0 + 2.5f, z}, 1),
                  piece({x0 + 4, y0 - 2.3f, z}, {x0 + 4, y0 + 2.3f, z}, 1)});
}

// A square loop of side 2 in the plane x = 0, from 10 to 12 m up.
nec::WireList loopUp() {
  return wiresOf({piece({0, -1, 10}, {0, 1, 10}, 1), piece({0, 1, 10}, {0, 1, 12}, 1),
                  piece({0, 1, 12}, {0, -1, 12}, 1), piece({0, -1, 12}, {0, -1, 10}, 1)});
}

std::vector<Structure> structures() {
  return {
      {"a dipole along z through the origin", wiresOf({piece({0, 0, -5}, {0, 0, 5}, 1)})},
      {"a loop 10 to 12 m up", loopUp()},
      {"a Yagi 12 m up", yagiAt(-2, 0, 12)},
      {"a Yagi far from the origin", yagiAt(1000, -500, 30)},
      {"a ground plane with radials",
       wiresOf({piece({0, 0, 5}, {0, 0, 10}, 1), piece({0, 0, 5}, {3, 0, 3}, 1),
                piece({0, 0, 5}, {-3, 0, 3}, 1), piece({0, 0, 5}, {0, 3, 3}, 1),
                piece({0, 0, 5}, {0, -3, 3}, 1)})},
      {"a long wire along y far away", wiresOf({piece({50, -400, 2}, {50, 400, 2}, 1)})},
  };
}

using Viewed = support::ShownView;

// The view after `keys` from the opening of `setup` on `wires`.
Viewed viewAfter(const ViewerSetup& setup, const nec::WireList& wires, std::string_view keys) {
  return support::viewAfter({setup, wires}, keys);
}

TEST(Home, ShowsEveryEndOfEveryStructureAtAnyAngleAndZoom) {
  for (const Structure& structure : structures()) {
    SCOPED_TRACE(structure.what);
    for (const ViewerSetup* setup : {&zoomingSetup, &reversedSetup, &wiresSetup}) {
      // Home, and g or G, the same key; after turns, tilts, zooms and shifts.
      for (const std::string_view keys :
           {"{HOME}", "g", "G", "{LEFT}{UP}{UP}{HOME}", "{PGDN}{PGDN}{PGDN}9999{HOME}",
            "{DOWN}{DOWN}{DOWN}{DOWN}{PGUP}{PGUP}{PGUP}{PGUP}{PGUP}{PGUP}1111g"}) {
        SCOPED_TRACE(keys);
        const Viewed viewed = viewAfter(*setup, structure.wires, keys);
        EXPECT_EQ(support::endsNotInPicture(viewed.screen, *setup, structure.wires, viewed.state),
                  "");
        EXPECT_TRUE(wholeStructureInView(structure.wires, viewed.state));
        // Fitted with a small margin, not merely shrunk.
        const double fill = support::fillOfWindow(structure.wires, viewed.state);
        EXPECT_GT(fill, 0.85);
        EXPECT_LT(fill, 0.95);
        EXPECT_EQ(textAt(viewed.screen, 4, 68, 9),
                  platform::pictureForm("#####.###", viewed.state.sceneSize / 4));
      }
    }
  }
}

TEST(Home, KeepsTheAnglesAndColours) {
  const nec::WireList wires = yagiAt(1000, -500, 30);
  const Viewed turned = viewAfter(wiresSetup, wires, "{LEFT}{UP}bs");
  const Viewed fitted = viewAfter(wiresSetup, wires, "{LEFT}{UP}bs{HOME}");
  ViewState expected = turned.state;
  expected.sceneSize = fitted.state.sceneSize;
  expected.panX = fitted.state.panX;
  expected.panY = fitted.state.panY;
  EXPECT_EQ(fitted.state, expected);
  // A second Home changes nothing more.
  EXPECT_EQ(viewAfter(wiresSetup, wires, "{LEFT}{UP}bs{HOME}{HOME}").state, fitted.state);
}

TEST(Home, AStructureThatIsOnePointIsCentredOnly) {
  const nec::WireList wires = wiresOf({piece({5, 5, 5}, {5, 5, 5})});
  ViewSession view("{HOME}");
  const Scene scene{wiresSetup, wires};
  ViewState state;
  state.sceneSize = 8;
  state.phi = 320;
  state.theta = 60;
  view.runKeys(scene, state);
  EXPECT_EQ(state.sceneSize, 8);
  const support::Pixel centre = support::pixelOf({5, 5, 5}, wiresSetup, state);
  EXPECT_EQ(centre.x, (wiresSetup.pictureArea.x1 + wiresSetup.pictureArea.x2) / 2);
  EXPECT_EQ(centre.y, (wiresSetup.pictureArea.y1 + wiresSetup.pictureArea.y2) / 2);
}

// The title says "Home: fit" while part of the structure lies outside the
// picture, and no longer once the view closes.
TEST(Home, TheTitleSaysSoWhilePartOfTheStructureIsOutside) {
  struct Case {
    std::string_view keys;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"{HOME}", {"Home: fit", ""}},
      // The view closes when the keys run out, and takes its notes back.
      {"{HOME}{PGDN}{PGDN}{PGDN}+", {"Home: fit", "", "Home: fit", ""}},
      {"{HOME}{PGDN}{PGDN}{PGDN}{HOME}+", {"Home: fit", "", "Home: fit", ""}},
      {"666{ESC}", {"Home: fit", ""}},
  };
  // The starting view leaves the loop's top above the picture.
  const nec::WireList wires = loopUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    support::HintLog log(keysOf(c.keys));
    support::ConsoleOn on(log);
    on.console().setMode(platform::ScreenMode::view);
    const Scene scene{wiresSetup, wires};
    ViewState state = openView(on.console(), scene);
    try {
      runKeyLoop(on.console(), scene, state);
    } catch (const platform::SessionEnded&) {
    }
    EXPECT_EQ(log.notes, c.notes);
  }
}

// Currents of 37.2 mA, 12 mA, 0.5 mA and one that is not a number.
const nec::WireList currents =
    wiresOf({piece({0, 0, 0}, {0, 0, 1}, 12), piece({0, 0, 1}, {0, 0, 2}, 37.2),
             piece({0, 0, 2}, {0, 0, 3}, 0.5),
             piece({0, 0, 3}, {0, 0, 4}, std::numeric_limits<double>::quiet_NaN())});

TEST(CurrentScale, ATakesTheLargestCurrentToTheTopColour) {
  for (const std::string_view keys : {"a", "A", "***//A", "{PGUP}a"}) {
    SCOPED_TRACE(keys);
    const Viewed viewed = viewAfter(zoomingSetup, currents, keys);
    const float scale = viewed.state.currentScale;
    EXPECT_NEAR(scale, 37.2, 1e-4);
    EXPECT_EQ(currentLevel(currents.at(2).currentAmps, scale), 10);
    EXPECT_EQ(currentLevel(currents.at(1).currentAmps, scale), 3);
    EXPECT_EQ(currentLevel(currents.at(3).currentAmps, scale), 0);
    // The legend as "/" and "*" write it: the top row is the largest current.
    for (int level = 1; level <= 10; ++level) {
      EXPECT_EQ(textAt(viewed.screen, 20 - level, 58, 7),
                platform::pictureForm("###.###", static_cast<float>(level) / 10 * scale));
    }
    EXPECT_EQ(textAt(viewed.screen, 10, 58, 7), " 37.200");
  }
}

// Currents just below a power of two, where the quotient rounds.
TEST(CurrentScale, TheLargestCurrentAlwaysReachesTheTopLevel) {
  for (const double milliamps : {1.0, 0.1, 3.3, 7.77, 37.2, 0.999999, 123.456, 1e-6, 5e4}) {
    for (const float nudge : {-1.0f, 0.0f, 1.0f}) {
      const auto amps = static_cast<float>(milliamps / 1000);
      const float largest = std::nextafter(amps, nudge * std::numeric_limits<float>::max());
      const nec::WireList wires =
          wiresOf({piece({0, 0, 0}, {0, 0, 1}, 0), piece({0, 0, 1}, {0, 0, 2}, largest * 1000.0)});
      const Viewed viewed = viewAfter(reversedSetup, wires, "a");
      EXPECT_EQ(currentLevel(wires.at(2).currentAmps, viewed.state.currentScale), 10) << milliamps;
      EXPECT_LE(viewed.state.currentScale, wires.at(2).currentAmps * 1000 * 1.000001f);
    }
  }
}

TEST(CurrentScale, AKeepsTheScaleWithoutACurrentAboveZeroOrWithoutCurrents) {
  const nec::WireList none =
      wiresOf({piece({0, 0, 0}, {0, 0, 1}, 0),
               piece({0, 0, 1}, {0, 0, 2}, std::numeric_limits<double>::quiet_NaN())});
  EXPECT_EQ(viewAfter(zoomingSetup, none, "*a").state, viewAfter(zoomingSetup, none, "*").state);
  // Without currents "A" is no key: the legend stays away.
  const Viewed wires = viewAfter(wiresSetup, currents, "a");
  EXPECT_EQ(wires.state, viewAfter(wiresSetup, currents, "").state);
  EXPECT_EQ(textAt(wires.screen, 10, 58, 7), "       ");
}

}  // namespace
}  // namespace viewer3d
