#include "tests/support/fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/headless/headless.h"
#include "viewer3d/viewer.h"

namespace support {

namespace {

using viewer3d::SpacePoint;

template <typename Take>
void forEachEnd(const nec::WireList& wires, Take take) {
  for (int position = 1; position <= wires.count; ++position) {
    const nec::WireSegment& s = wires.at(position);
    take(position, SpacePoint{s.x1, s.y1, s.z1});
    take(position, SpacePoint{s.x2, s.y2, s.z2});
  }
}

}  // namespace

ShownView viewAfter(const viewer3d::Scene& scene, std::string_view keys) {
  platform::headless::Session session(platform::headless::parseKeyScript(keys).value());
  platform::Console& console = session.console();
  console.setMode(platform::ScreenMode::view);
  viewer3d::ViewState state = viewer3d::openView(console, scene);
  try {
    viewer3d::runKeyLoop(console, scene, state);
  } catch (const platform::SessionEnded&) {
  }
  return {state, session.screen()};
}

Pixel pixelOf(SpacePoint p, const viewer3d::ViewerSetup& setup, const viewer3d::ViewState& state) {
  const viewer3d::ViewAngles angles = viewer3d::viewAngles(state.phi, state.theta);
  const platform::Point at = viewer3d::project(p, angles);
  const auto [left, bottom, right, top] = viewer3d::worldWindow(state);
  const viewer3d::PixelArea& area = setup.pictureArea;
  const double x = area.x1 + (at.x - left) * (area.x2 - area.x1) / (double{right} - left);
  const double y = area.y2 - (at.y - bottom) * (area.y2 - area.y1) / (double{top} - bottom);
  return {static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y))};
}

std::string endsNotInPicture(const platform::Screen& screen, const viewer3d::ViewerSetup& setup,
                             const nec::WireList& wires, const viewer3d::ViewState& state) {
  std::ostringstream found;
  const viewer3d::PixelArea& area = setup.pictureArea;
  forEachEnd(wires, [&](int position, SpacePoint p) {
    if (!found.str().empty()) return;
    const Pixel pixel = pixelOf(p, setup, state);
    const bool inside =
        pixel.x >= area.x1 && pixel.x <= area.x2 && pixel.y >= area.y1 && pixel.y <= area.y2;
    if (!inside || screen.pixel(pixel.x, pixel.y) == state.backgroundColour) {
      found << "piece " << position << ": the end (" << p.x << ", " << p.y << ", " << p.z
            << ") at pixel (" << pixel.x << ", " << pixel.y << ")"
            << (inside ? " is not drawn" : " lies outside the picture");
    }
  });
  return found.str();
}

double fillOfWindow(const nec::WireList& wires, const viewer3d::ViewState& state) {
  const viewer3d::ViewAngles angles = viewer3d::viewAngles(state.phi, state.theta);
  double left = std::numeric_limits<double>::max();
  double right = -left;
  double bottom = left;
  double top = -left;
  forEachEnd(wires, [&](int, SpacePoint p) {
    const platform::Point at = viewer3d::project(p, angles);
    left = std::min(left, at.x);
    right = std::max(right, at.x);
    bottom = std::min(bottom, at.y);
    top = std::max(top, at.y);
  });
  const auto window = viewer3d::worldWindow(state);
  return std::max((right - left) / (double{window.right} - window.left),
                  (top - bottom) / (double{window.top} - window.bottom));
}

std::string homeMisses(const viewer3d::ViewerSetup& setup, const nec::WireList& wires) {
  for (const std::string_view keys : {"{HOME}", "{LEFT}{LEFT}{UP}{PGDN}3g"}) {
    const ShownView shown = viewAfter({setup, wires}, keys);
    std::string miss = endsNotInPicture(shown.screen, setup, wires, shown.state);
    const double fill = fillOfWindow(wires, shown.state);
    if (miss.empty() && !(fill > 0.85 && fill < 0.95)) {
      miss = "the structure fills " + std::to_string(fill) + " of the picture";
    }
    if (!miss.empty()) return "after " + std::string(keys) + ": " + miss;
  }
  return {};
}

}  // namespace support
