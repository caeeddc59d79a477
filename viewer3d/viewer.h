#pragma once
// The three-dimensional viewer: opening, the key panel and data rows, and the
// key loop. Each program passes its ViewerSetup.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/console.h"
#include "viewer3d/currents.h"
#include "viewer3d/frame.h"
#include "viewer3d/setup.h"

namespace viewer3d {

// The fixed texts at column 68 in white, with the axis length on row 4 and
// the view angles on row 14.
void writeKeyPanel(platform::Console& console, const ViewerSetup& setup, const ViewState& state);

// The numbers of the piece at `selected` on the row below the heading, and
// for a list with currents the current line.
void writeSegmentData(platform::Console& console, const Scene& scene, const ViewState& state,
                      CurrentLineForm form);

// R of the starting view: the distance of the farthest first end of a piece
// from the origin; where every first end lies at the origin (a vertical from
// the ground; within a thousandth of the farthest end, as a listing's
// rounded columns place it), the distance of the farthest end of any piece.
// 0 when every end lies at the origin.
float openingExtent(const nec::WireList& wires);

// Asks for a whole number inside the picture, where the segment-number
// prompt stands; the next frame paints over the prompt and the reply.
std::int16_t promptInPicture(platform::Console& console, std::string_view prompt);

// The starting view: the setup's start values, L from the structure's extent
// (openingExtent) and the zoom-out steps, then the panel, the data rows and
// (with currents) the legend; the window is applied last. A structure
// without extent fails with "Illegal function call" at the first window.
ViewState openView(platform::Console& console, const Scene& scene);

// What the mouse stands for while the view waits for a key: a drag turns
// and tilts as the arrow keys do, one step for so many pixels that a drag
// across the picture is half a turn (1/18 of its width at 10 degrees a
// key), and the wheel zooms as PgDn (turned away) and PgUp (towards the
// user).
platform::PointerKeys viewPointerKeys(const ViewerSetup& setup);

// A key of the view as a reload replays it: the key's last character, and
// for "n" the number typed after it.
struct ViewKey {
  char key = 0;
  int typed = 0;
};

// Acts on a key as the key loop does: changes the state and writes what the
// change shows outside the picture. Returns the key as it can be replayed,
// or none for Esc.
std::optional<ViewKey> actOnKey(platform::Console& console, const Scene& scene, ViewState& state,
                                platform::Key key);

// Acts on a key that actOnKey returned, "n" taking the number typed then
// instead of asking.
void replayKey(platform::Console& console, const Scene& scene, ViewState& state,
               const ViewKey& key);

// A frame, and the notes on the file that the view gives: NEC's solution
// failed (a list with currents, some of which are not numbers), and part of
// the structure lies outside the picture (Home fits it).
void drawNotedFrame(platform::Console& console, const Scene& scene, const ViewState& state);

// A frame, a key, its change, and again, until Esc; the view's notes on the
// file are taken back then. Every key, also one that
// changes nothing, is followed by a complete frame. While it waits for a key
// the view offers its pointer keys.
void runKeyLoop(platform::Console& console, const Scene& scene, ViewState& state);

}  // namespace viewer3d
