#pragma once
// The hard copy of the plot screen on an Epson ESC/P 8-pin printer.

#include "platform/console.h"

namespace lobedeck {

// Sends the pixels of colours 5, 14 and 15 as 190 single-density bit-image
// bands, the right of the screen first, so that the paper shows the screen a
// quarter turn counter-clockwise. Changes nothing on the screen. False when
// the printer refused a band; the bands after it are not sent, and a printer
// file loses the bands before it too (the copy is one job).
bool dumpScreenToPrinter(platform::Console& console);

// The plot's hard copy, one job as well: the screen's bands, then the corner
// of the peak block, which they do not reach (columns 56 to 80 of rows 1 to
// 5), upright below them in 10 passes of the eight pins, the top row of a
// pass on the top pin.
bool dumpPlotToPrinter(platform::Console& console);

}  // namespace lobedeck
