#pragma once
// Helpers of the viewer tests: small structures made in code, a headless
// console in the view mode, the loop run on a key script, and reading the
// screen back.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "nec/pattern.h"
#include "nec/structure.h"
#include "platform/headless/headless.h"
#include "platform/services.h"
#include "tests/support/failure.h"
#include "tests/support/pattern.h"
#include "tests/support/program_run.h"
#include "tests/support/screen.h"
#include "viewer3d/viewer.h"
#include "wirelook-in/wirelook_in.h"

namespace viewer3d {

using platform::headless::Session;
using support::blank;
using support::countColour;
using support::cutsPattern;
using support::keysOf;
using support::pixelsOf;
using support::textAt;

// A piece from a to b carrying `milliamps` at `phase` degrees; the current
// is held as the reader holds 1.2300E-02, the float nearest to it.
inline nec::WireSegment piece(SpacePoint a, SpacePoint b, double milliamps = 0, float phase = 0,
                              std::int16_t tag = 1) {
  nec::WireSegment s;
  s.tag = tag;
  s.x1 = a.x;
  s.y1 = a.y;
  s.z1 = a.z;
  s.x2 = b.x;
  s.y2 = b.y;
  s.z2 = b.z;
  s.radius = 0.001f;
  s.currentAmps = static_cast<float>(milliamps / 1000);
  s.currentPhase = phase;
  return s;
}

// The pieces at positions 1 on, with the extent of their first ends.
inline nec::WireList wiresOf(std::initializer_list<nec::WireSegment> pieces, int capacity = 20) {
  nec::WireList wires(capacity);
  for (const nec::WireSegment& s : pieces) wires.append(s);
  return wires;
}

// Setups of the tests' own, one of each kind: pieces coloured by their
// current that zoom out at the opening, the Left arrow turning phi up; the
// same in other colours, starting elsewhere, the arrows turning the other way;
// and wirelook-in's own: wires of one colour without currents on a wider
// picture, with the rows of a deck's cards.
inline constexpr LevelColours testColours{0, 11, 3, 9, 1, 7, 8, 6, 5, 13, 12};
inline constexpr LevelColours otherColours{0, 0, 5, 1, 9, 2, 10, 3, 11, 4, 12};

inline constexpr ViewerSetup zoomingSetup{
    .pictureArea = {10, 10, 450, 290},
    .start = {.phi = 70, .theta = 30},
    .sceneFactor = 1.1f,
    .zoomOutSteps = 4,
    .windowBeforePanel = false,
    .currentColours = &testColours,
    .leftArrowTurn = 10,
    .selectionKeys = "  +/- KEY",
    .dataRows = segmentRows,
};

inline constexpr ViewerSetup reversedSetup{
    .pictureArea = {10, 10, 450, 290},
    .start = {.phi = 320, .theta = 60},
    .sceneFactor = 1.1f,
    .zoomOutSteps = 0,
    .windowBeforePanel = false,
    .currentColours = &otherColours,
    .leftArrowTurn = -10,
    .selectionKeys = "  +/- KEY",
    .dataRows = segmentRows,
};

inline constexpr const ViewerSetup& wiresSetup = wirelook_in::viewerSetup;

// The picture area of the zooming setup.
inline constexpr PixelArea picture = zoomingSetup.pictureArea;

// The caption of the tests' patterns: its frequency text on row 2.
inline void writeCaption(platform::Console& console, const nec::PatternTable& table) {
  console.locate(2, 1);
  console.writeLine("CAPTION " + table.frequencyText);
}

// A scene of the zooming setup with `pattern` and its caption over `wires`,
// the overlay drawn in `colour`.
inline Scene patternScene(const nec::WireList& wires, const nec::PatternTable& pattern,
                          nec::Trace trace, int colour = platform::colour::yellow) {
  return {zoomingSetup, wires, &pattern, trace, colour, writeCaption};
}

// A session with its console in the view mode.
struct ViewSession {
  explicit ViewSession(std::string_view keys = "") : session(keysOf(keys)) {
    console().setMode(platform::ScreenMode::view);
  }
  platform::Console& console() { return session.console(); }
  const platform::Screen& screen() const { return session.screen(); }

  // Applies the window of `state` and runs the loop until Esc (true) or
  // until the keys are used up (false).
  bool runKeys(const Scene& scene, ViewState& state) {
    applyWindow(console(), state);
    try {
      runKeyLoop(console(), scene, state);
      return true;
    } catch (const platform::SessionEnded&) {
      return false;
    }
  }

  Session session;
};

inline bool inside(const PixelArea& area, int x, int y) {
  return x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2;
}

}  // namespace viewer3d
