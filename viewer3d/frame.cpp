#include "viewer3d/frame.h"

#include <cmath>
#include <utility>

#include "platform/failure.h"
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

void applyWindow(platform::Console& console, const ViewState& state) {
  const platform::Routine routine{"applyWindow"};
  const float size = state.sceneSize;
  const float left = -size / 2 + state.panX;
  const float bottom = -size / 2 + state.panY;
  const float right = left + 1.4f * size;
  const float top = bottom + size;
  // A corner beyond the single range is "Overflow", as any single result is.
  if (std::isinf(left) || std::isinf(bottom) || std::isinf(right) || std::isinf(top)) {
    throw platform::Failure(platform::FailureKind::overflow);
  }
  console.setWorldWindow(left, bottom, right, top);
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
    drawPatternOverlay(console, state, *scene.pattern, scene.trace);
  }
}

}  // namespace viewer3d
