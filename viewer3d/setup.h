#pragma once
// The state of an open viewer, and what sets one program's viewer apart from
// another's: the picture area, start values, colours, key directions and data
// rows are data of a ViewerSetup, which each program holds, never copies of
// the loop or the frame.

#include <array>
#include <cstdint>
#include <string_view>

#include "nec/pattern.h"
#include "nec/structure.h"
#include "platform/console.h"

namespace viewer3d {

// Everything the user can change while the viewer is open. A setup's start
// names the view angles; the colours and the current scale start where the
// defaults say unless it names them too.
struct ViewState {
  float phi = 0;        // azimuth of the viewing direction, degrees; the keys keep 0 to < 360
  float theta = 0;      // polar angle from +z, degrees; not limited
  float sceneSize = 0;  // L: height of the world window; it is 1.4 L wide, the axes L/4 long
  float panX = 0;       // shift of the world window
  float panY = 0;
  float currentScale = 1;     // milliamperes at the top of the current colour scale
  std::int16_t selected = 1;  // position of the highlighted piece, 1 to count
  std::int16_t wireColour = platform::colour::yellow;
  std::int16_t highlightColour = platform::colour::white;
  std::int16_t xAxisColour = platform::colour::magenta;
  std::int16_t yAxisColour = platform::colour::green;
  std::int16_t zAxisColour = platform::colour::lightGrey;
  std::int16_t backgroundColour = platform::colour::darkGrey;  // fill of the picture area

  friend bool operator==(const ViewState&, const ViewState&) = default;
};

using platform::PixelArea;

// The colour of each current level, 0 to 10.
using LevelColours = std::array<std::int16_t, 11>;

// The rows below the picture that describe the highlighted piece: a heading
// written once, the piece's numbers on the row below it.
struct DataRows {
  int headingRow;
  std::string_view heading;
  bool showsSegmentCount;  // a wire of an input deck carries NEC's segment count
};

struct ViewerSetup {
  PixelArea pictureArea;
  ViewState start;    // every field but sceneSize, which comes from the structure
  float sceneFactor;  // at the opening L = sceneFactor * R, R the structure's extent
  int zoomOutSteps;   // PgUp steps taken at the opening, each applying the window
  // Whether the window is applied before the panel is written too, so that a
  // structure without extent fails on a bare screen.
  bool windowBeforePanel;
  // The colours of the current levels; none for a list without currents,
  // which is drawn in wireColour and has no legend, no current line and no
  // scale keys.
  const LevelColours* currentColours;
  float leftArrowTurn;             // change of phi by the Left arrow; the Right arrow turns back
  std::string_view selectionKeys;  // the key panel's row 24
  DataRows dataRows;
};

// The rows of the segments of a listing, with their currents.
inline constexpr DataRows segmentRows{
    39, "SEG#  TAG    X1       Y1       Z1       X2       Y2       Z2      RAD   ", false};

// Written over the picture in every frame before the pattern, such as the
// results of the listing the pattern comes from.
using PatternCaption = void (*)(platform::Console& console, const nec::PatternTable& pattern);

// What one open viewer shows: the program's setup, the structure and, where
// the program has one, the pattern that every frame draws over it, with its
// caption.
struct Scene {
  const ViewerSetup& setup;
  const nec::WireList& wires;
  const nec::PatternTable* pattern = nullptr;
  nec::Trace trace = nec::Trace::unnamed;  // what the overlay draws
  int overlayColour = 0;                   // and in which colour
  PatternCaption caption = nullptr;
};

}  // namespace viewer3d
