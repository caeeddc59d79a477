#pragma once
// The two-dimensional display of the pattern: the plot that "config.dat"
// names (plot type, traces, pattern kind) with the result block, the peak
// block and the legend; P prints the screen, S saves the plot as the plot
// path and extension say, any other key leaves.

#include <cstddef>
#include <string>
#include <string_view>

#include "lobedeck/config.h"
#include "nec/pattern.h"
#include "platform/console.h"

namespace lobedeck {

// The prompt row of a plot screen, the last: its text right of `indent`
// blanks, where messages go.
inline constexpr int plotPromptRow = 30;
struct PlotPrompt {
  std::size_t indent;
  std::string_view text;
};

// The whole prompt row, without ending it; the text window is then row 30
// alone.
void writePlotPrompt(platform::Console& console, const PlotPrompt& prompt);

// A message in the blanks of the prompt row, cut to leave a blank before the
// prompt's text.
void writePromptMessage(platform::Console& console, const PlotPrompt& prompt,
                        std::string_view message);

// A copy of the screen to the printer: false when the printer refuses it.
using PrintCopy = bool (*)(platform::Console& console);

// Waits for a key on a plot screen: P or p makes the copy (saying "Stampante
// non pronta" in the prompt row when the printer refuses it) and the wait
// goes on; returns the first other key.
platform::Key waitPlotKey(platform::Console& console, const PlotPrompt& prompt,
                          PrintCopy printCopy);

// Reloads "config.dat" into `config`, recomputes the table's statistics and
// runs the display until a key other than P, p, S or s; returns in the text
// mode. `listingName` names the listing the table was read from; a saved
// plot takes its base name.
void showPlot2D(platform::Console& console, Config& config, nec::PatternTable& table,
                const std::string& listingName);

// "Vertical" in colour 14 on row 28 and "Horizontal" in colour 15 on row 29,
// the colours of the two curves, whatever is drawn.
void writePlotLegend(platform::Console& console);

}  // namespace lobedeck
