#pragma once
// The screen as it appears in the window: as on a PC monitor, every mode
// fills a 4:3 picture (350 and 400 lines are stretched to full height),
// scaled without smoothing.

#include <vector>

#include "platform/pointer.h"
#include "platform/screen.h"

namespace platform::sdl {

// The largest 4:3 rectangle that fits an output of the given size, centred.
PictureArea pictureArea(int outputWidth, int outputHeight);

// Where the window opens on the usable part of the desktop: the largest
// whole multiple of 640 x 480 within 90 % of it (640 x 480 when no larger
// one fits), centred.
PictureArea openingWindow(PictureArea desktop);

// Picture rows from `first` up to, not including, `end`.
struct RowBand {
  int first = 0;
  int end = 0;
  bool operator==(const RowBand&) const = default;
};

// Paints the screen scaled to width x height texels of 0xRRGGBB, `pitch`
// bytes apart from row to row. Each texel shows the screen pixel under its
// centre, computed exactly, so when the picture is at least as large as the
// screen the centre of every screen pixel's rectangle shows that pixel.
void paintPicture(const Screen& screen, int width, int height, void* texels, int pitch);

// The same for the picture rows of `rows` only; `texels` is the picture's
// top row still, and the other rows are left as they are.
void paintPictureRows(const Screen& screen, int width, int height, RowBand rows, void* texels,
                      int pitch);

// Which rows of a picture `height` rows high have some texel that is not
// black, top to bottom.
std::vector<bool> litRows(const Screen& screen, int height);

// The bands of the rows marked, top to bottom, each as long as it can be.
std::vector<RowBand> bandsOf(const std::vector<bool>& rows);

}  // namespace platform::sdl
