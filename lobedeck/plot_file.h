#pragma once
// The plot saved as a file by the extension of config.dat: "png" the
// screen's picture, as PrintScreen and replay draw it; "svg" a vector
// drawing of the grid, the curves and the texts; "plt" the same in HPGL, the
// plotter language (IN; SP; PU; PD; LB). The file is written as config.dat
// is: complete or not at all, the old file's permissions kept, a link
// followed to the file it names.

#include <string>
#include <string_view>

#include "lobedeck/plot_canvas.h"
#include "platform/console.h"

namespace lobedeck {

// The HPGL page: every screen pixel takes this many plotter units (of
// 0.025 mm) each way, so the plot is 240 x 180 mm with its origin at the
// lower left.
inline constexpr int plotterUnitsPerPixel = 15;

// `plotPath`, the base name of the listing without its extension, a point
// and `extension`: "plots/" and "data/yagi.out" with "png" give
// "plots/yagi.png".
std::string plotFileName(std::string_view plotPath, std::string_view listingName,
                         std::string_view extension);

// Saves the plot on the console's screen as plotFileName says, making its
// folder when missing: for png the console's picture of its screen (none
// where its front end draws no pictures), for svg and plt the drawing, whose
// texts are those of the screen's text rows above the prompt row. Returns
// what the prompt row says, in at most `messageRoom` characters: what was
// saved (the end of a long name), or why nothing was (an unknown extension,
// no picture, the failure of the write). A failed save leaves nothing
// behind.
std::string savePlot(std::string_view plotPath, std::string_view listingName,
                     std::string_view extension, platform::Console& console,
                     const PlotDrawing& drawing, std::size_t messageRoom);

}  // namespace lobedeck
