// What the mouse stands for in the view: the keys the view offers while it
// waits for one, and only then.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "tests/support/hint_log.h"
#include "viewer_testing.h"

namespace viewer3d {
namespace {

using platform::Key;
namespace scancode = platform::scancode;

const nec::WireList two =
    wiresOf({piece({1, 0, 0}, {1, 1, 0}, 0.35), piece({2, 0, 0}, {2, 1, 0}, 1.2)});

TEST(PointerKeys, DragsAreArrowKeysAndTheWheelZooms) {
  struct Case {
    const ViewerSetup* setup;
    int dragStep;
  };
  for (const Case& c : {Case{&zoomingSetup, 24}, Case{&reversedSetup, 24}, Case{&wiresSetup, 28}}) {
    const platform::PointerKeys keys = viewPointerKeys(*c.setup);
    EXPECT_EQ(keys.dragStep, c.dragStep);
    EXPECT_EQ(keys.dragLeft, Key::extended(scancode::left));
    EXPECT_EQ(keys.dragRight, Key::extended(scancode::right));
    EXPECT_EQ(keys.dragUp, Key::extended(scancode::up));
    EXPECT_EQ(keys.dragDown, Key::extended(scancode::down));
    EXPECT_EQ(keys.wheelAway, Key::extended(scancode::pageDown));
    EXPECT_EQ(keys.wheelToward, Key::extended(scancode::pageUp));
  }
}

// The picture is as wide on the 640 x 480 picture as on the screen, which
// is 640 wide in every mode.
TEST(PointerKeys, ADragAcrossThePictureIsAboutHalfATurn) {
  for (const ViewerSetup* setup : {&zoomingSetup, &reversedSetup, &wiresSetup}) {
    const int width = setup->pictureArea.x2 - setup->pictureArea.x1 + 1;
    const int steps = width / viewPointerKeys(*setup).dragStep;
    const float turn = static_cast<float>(steps) * std::abs(setup->leftArrowTurn);
    EXPECT_GE(turn, 170);
    EXPECT_LE(turn, 190);
  }
}

TEST(PointerKeys, TheWheelTurnedAwayZoomsInAndTowardsTheUserOut) {
  const platform::PointerKeys keys = viewPointerKeys(zoomingSetup);
  struct Case {
    Key key;
    bool larger;  // the scene, so the picture gets smaller
  };
  for (const Case& c : {Case{keys.wheelAway, false}, Case{keys.wheelToward, true}}) {
    Session session({c.key});
    session.console().setMode(platform::ScreenMode::view);
    ViewState state;
    state.sceneSize = 8;
    applyWindow(session.console(), state);
    EXPECT_THROW(runKeyLoop(session.console(), {zoomingSetup, two}, state), platform::SessionEnded);
    EXPECT_EQ(state.sceneSize > 8, c.larger);
  }
}

// Offered at every wait of the loop; not while a segment number is typed.
TEST(PointerKeys, TheLoopOffersThemWhileItWaitsForAKey) {
  support::HintLog log(keysOf("{RIGHT}n2{ENTER}+"));
  support::ConsoleOn on(log);
  platform::Console& console = on.console();
  console.setMode(platform::ScreenMode::view);
  ViewState state;
  state.sceneSize = 8;
  applyWindow(console, state);
  EXPECT_THROW(runKeyLoop(console, {wiresSetup, two}, state), platform::SessionEnded);
  const std::optional<platform::PointerKeys> view = viewPointerKeys(wiresSetup);
  const std::vector<std::optional<platform::PointerKeys>> offers{view,         view, std::nullopt,
                                                                 std::nullopt, view, view};
  EXPECT_EQ(log.offers, offers);
}

}  // namespace
}  // namespace viewer3d
