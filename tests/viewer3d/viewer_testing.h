#pragma once
// Helpers of the viewer tests: small structures made in code, a headless
// console in the view mode, the loop run on a key script, and reading the
// screen back.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "nec/pattern.h"
#include "nec/structure.h"
#include "platform/headless/headless.h"
#include "platform/services.h"
#include "tests/support/failure.h"
#include "tests/support/screen.h"
#include "viewer3d/viewer.h"

namespace viewer3d {

using platform::headless::Session;
using support::blank;
using support::countColour;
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
  for (const nec::WireSegment& s : pieces) {
    wires.segments[static_cast<std::size_t>(++wires.count)] = s;
    wires.extentSquared = std::max(wires.extentSquared, s.x1 * s.x1 + s.y1 * s.y1 + s.z1 * s.z1);
  }
  return wires;
}

inline std::vector<platform::Key> keysOf(std::string_view script) {
  return platform::headless::parseKeyScript(script).value();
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

// lobedeck's picture area.
inline constexpr PixelArea picture = lobedeckSetup.pictureArea;

// A pattern of `cuts` cuts of constant phi (0, 10, 20, ...), each running
// theta from 0 to 90 in steps of 5 (19 points), with `value` at every point,
// as far as the table holds them; summarised as the pattern reader would.
inline nec::PatternTable cutsPattern(int cuts, float value) {
  nec::PatternTable table;
  const int points = std::min(19 * cuts, nec::patternCapacity);
  for (int index = 1; index <= points; ++index) {
    const auto i = static_cast<std::size_t>(index);
    table.values[nec::thetaColumn][i] = static_cast<float>((index - 1) % 19 * 5);
    table.values[nec::phiColumn][i] = static_cast<float>((index - 1) / 19 * 10);
    table.values[nec::verticalColumn][i] = value;
  }
  table.nextIndex = static_cast<float>(points + 1);
  table.thetaStart = 0;
  table.thetaStep = 5;
  table.thetaMax = 90;
  table.resistanceText = "7.30000E+01";
  table.reactanceText = "4.25000E+01";
  table.wavelengthText = "WAVELENGTH= 2.1414E+01 METERS";
  table.frequencyText = "FREQUENCY= 1.4000E+01 MHZ";
  table.peakGain = 2.13f;
  return table;
}

}  // namespace viewer3d
