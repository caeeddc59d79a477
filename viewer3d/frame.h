#pragma once
// The parallel projection, the world window of the picture area and the
// drawing of one complete frame.

#include "platform/console.h"
#include "viewer3d/setup.h"

namespace viewer3d {

// A point of the structure, in its units (metres).
struct SpacePoint {
  float x = 0, y = 0, z = 0;
};

// The sines and cosines of a viewing direction, taken once per frame.
struct ViewAngles {
  float sinPhi, cosPhi, sinTheta, cosTheta;
};

// phi and theta in degrees, turned into radians with nec::degreesToRadians.
ViewAngles viewAngles(float phi, float theta);

// The projected coordinates: u along the screen-right vector (-sin phi,
// cos phi, 0), v along the screen-up vector (-cos theta cos phi,
// -cos theta sin phi, sin theta).
float projectAcross(SpacePoint p, const ViewAngles& angles);
float projectUp(SpacePoint p, const ViewAngles& angles);

// (u, v) as a point of the world window.
platform::Point project(SpacePoint p, const ViewAngles& angles);

// The world window of a view: (-L/2 + panX, -L/2 + panY) - (-L/2 + panX +
// 1.4 L, -L/2 + panY + L), L = sceneSize.
struct WorldWindow {
  float left, bottom, right, top;
};
WorldWindow worldWindow(const ViewState& state);

// Sets the world window of the picture area. L = 0 is "Illegal function
// call", a corner beyond the single range "Overflow".
void applyWindow(platform::Console& console, const ViewState& state);

// Whether both ends of every piece project into the world window.
bool wholeStructureInView(const nec::WireList& wires, const ViewState& state);

// Fits the structure to the view at the present angles: the window centred
// on the bounding box of the structure as projected, and L so large that
// every end lies inside it with a tenth to spare. A structure that is one
// point is centred only. Beyond the single range is "Overflow".
void fitStructure(const nec::WireList& wires, ViewState& state);

// One complete picture: the picture area painted in backgroundColour, the
// axes, every piece, the selected one again on top and, with a pattern, its
// caption and the pattern overlay.
void drawFrame(platform::Console& console, const Scene& scene, const ViewState& state);

}  // namespace viewer3d
