#include "viewer3d/frame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "viewer3d/currents.h"

namespace viewer3d {

namespace {

void drawPiece(platform::Console& console, const nec::WireSegment& piece, const ViewAngles& angles,
               int colour) {
  console.drawLine(project({piece.x1, piece.y1, piece.z1}, angles),
                   project({piece.x2, piece.y2, piece.z2}, angles), colour);
}

int pieceColour(const ViewerSetup& setup, const ViewState& state, const nec::WireSegment& piece) {
  if (setup.currentColours == nullptr) return state.wireColour;
  return (*setup.currentColours)[static_cast<std::size_t>(
      currentLevel(piece.currentAmps, state.currentScale))];
}

// The world window is this many times as wide as it is high.
constexpr float widthToHeight = 1.4f;

// The room left around a structure fitted to the view, as a factor of its
// projected size.
constexpr double fitMargin = 1.1;

// Calls `take` with both ends of every piece.
template <typename Take>
void forEachEnd(const nec::WireList& wires, Take take) {
  for (int position = 1; position <= wires.count; ++position) {
    const nec::WireSegment& piece = wires.at(position);
    take(SpacePoint{piece.x1, piece.y1, piece.z1});
    take(SpacePoint{piece.x2, piece.y2, piece.z2});
  }
}

}  // namespace

ViewAngles viewAngles(float phi, float theta) {
  const float phiRadians = phi * nec::degreesToRadians;
  const float thetaRadians = theta * nec::degreesToRadians;
  return {std::sin(phiRadians), std::cos(phiRadians), std::sin(thetaRadians),
          std::cos(thetaRadians)};
}

float projectAcross(SpacePoint p, const ViewAngles& a) {
  return -p.x * a.sinPhi + p.y * a.cosPhi;
}

float projectUp(SpacePoint p, const ViewAngles& a) {
  return p.z * a.sinTheta - p.x * a.cosTheta * a.cosPhi - p.y * a.cosTheta * a.sinPhi;
}

platform::Point project(SpacePoint p, const ViewAngles& angles) {
  return {projectAcross(p, angles), projectUp(p, angles)};
}

WorldWindow worldWindow(const ViewState& state) {
  const float size = state.sceneSize;
  const float left = -size / 2 + state.panX;
  const float bottom = -size / 2 + state.panY;
  return {left, bottom, left + widthToHeight * size, bottom + size};
}

void applyWindow(platform::Console& console, const ViewState& state) {
  const platform::Routine routine{"applyWindow"};
  const auto [left, bottom, right, top] = worldWindow(state);
  // A corner beyond the single range is "Overflow", as any single result is.
  if (std::isinf(left) || std::isinf(bottom) || std::isinf(right) || std::isinf(top)) {
    throw platform::Failure(platform::FailureKind::overflow);
  }
  console.setWorldWindow(left, bottom, right, top);
}

bool wholeStructureInView(const nec::WireList& wires, const ViewState& state) {
  const ViewAngles angles = viewAngles(state.phi, state.theta);
  const WorldWindow window = worldWindow(state);
  bool whole = true;
  forEachEnd(wires, [&](SpacePoint p) {
    const platform::Point at = project(p, angles);
    whole = whole && at.x >= window.left && at.x <= window.right && at.y >= window.bottom &&
            at.y <= window.top;
  });
  return whole;
}

void fitStructure(const nec::WireList& wires, ViewState& state) {
  if (wires.count < 1) return;
  // The bounding box of the projected ends.
  const ViewAngles angles = viewAngles(state.phi, state.theta);
  const platform::Point first = project({wires.at(1).x1, wires.at(1).y1, wires.at(1).z1}, angles);
  platform::Point low = first;
  platform::Point high = first;
  forEachEnd(wires, [&](SpacePoint p) {
    const platform::Point at = project(p, angles);
    low = {std::min(low.x, at.x), std::min(low.y, at.y)};
    high = {std::max(high.x, at.x), std::max(high.y, at.y)};
  });
  const double size = fitMargin * std::max(high.y - low.y, (high.x - low.x) / widthToHeight);
  // A structure that is a single point keeps the size and is only centred.
  if (size > 0) state.sceneSize = platform::toSingle(size);
  // The middle of the window, 0.2 L right of the pan, onto the box's middle.
  state.panX = platform::toSingle((low.x + high.x) / 2 - 0.2 * state.sceneSize);
  state.panY = platform::toSingle((low.y + high.y) / 2);
}

void drawFrame(platform::Console& console, const Scene& scene, const ViewState& state) {
  const ViewerSetup& setup = scene.setup;
  const PixelArea& area = setup.pictureArea;
  // The fill wipes the last picture and any text inside the area.
  console.setViewport(area.x1, area.y1, area.x2, area.y2, state.backgroundColour);

  const ViewAngles angles = viewAngles(state.phi, state.theta);
  const float axis = state.sceneSize / 4;
  const platform::Point origin = project({}, angles);
  for (const auto& [end, colour] : {std::pair{SpacePoint{axis, 0, 0}, state.xAxisColour},
                                    std::pair{SpacePoint{0, axis, 0}, state.yAxisColour},
                                    std::pair{SpacePoint{0, 0, axis}, state.zAxisColour}}) {
    console.drawLine(origin, project(end, angles), colour);
  }

  const nec::WireList& wires = scene.wires;
  for (int position = 1; position <= wires.count; ++position) {
    const nec::WireSegment& piece = wires.at(position);
    drawPiece(console, piece, angles, pieceColour(setup, state, piece));
  }
  drawPiece(console, wires.at(state.selected), angles, state.highlightColour);

  if (scene.pattern != nullptr) {
    if (scene.caption != nullptr) scene.caption(console, *scene.pattern);
    drawPatternOverlay(console, state, *scene.pattern, scene.trace, scene.overlayColour);
  }
}

}  // namespace viewer3d
