#pragma once
// Whether a view shows the whole structure: the pixels at the projected ends
// of its pieces, and how much of the picture the structure fills.

#include <string>
#include <string_view>

#include "nec/structure.h"
#include "platform/screen.h"
#include "viewer3d/frame.h"
#include "viewer3d/setup.h"

namespace support {

// The pixel of the picture area of `setup` onto which the world window of
// `state` maps the structure point `p`, as the console rounds it.
struct Pixel {
  int x, y;
};
Pixel pixelOf(viewer3d::SpacePoint p, const viewer3d::ViewerSetup& setup,
              const viewer3d::ViewState& state);

// A view of `scene` opened on a headless console in the view mode and given
// `keys` (a key script), and what it shows then.
struct ShownView {
  viewer3d::ViewState state;
  platform::Screen screen;
};
ShownView viewAfter(const viewer3d::Scene& scene, std::string_view keys);

// Empty when the pixel of each end of every piece lies in the picture area
// and is drawn (not in the background colour); else the first end that is
// not, and where it is.
std::string endsNotInPicture(const platform::Screen& screen, const viewer3d::ViewerSetup& setup,
                             const nec::WireList& wires, const viewer3d::ViewState& state);

// Empty when Home, after the opening and after a turn and a tilt, shows
// every end of every piece of `wires` in the view of `setup` (check the
// pixels at the projected ends), the structure filling the picture but for
// its margin; else what is wrong, and after which keys.
std::string homeMisses(const viewer3d::ViewerSetup& setup, const nec::WireList& wires);

// The larger of the structure's projected width and height, each as a part
// of the world window's: 1 when it just fits.
double fillOfWindow(const nec::WireList& wires, const viewer3d::ViewState& state);

}  // namespace support
