#pragma once
// The peak block: the antenna's real peak, the largest total gain of the
// listing with its theta and phi, the cut that the plot's pattern kind
// stands for, and that cut's front-to-back ratio and -3 dB beamwidth. It
// stands in the free top-right corner of every plot, right of the result
// block, and goes to the printer with the screen.

#include <optional>
#include <string>
#include <vector>

#include "nec/pattern.h"
#include "nec/pattern_cut.h"
#include "platform/console.h"

namespace lobedeck {

// The block's corner: rows 1 to 5 from column 56 to the last column.
inline constexpr int peakBlockRows = 5;
inline constexpr int peakBlockColumn = 56;
inline constexpr int peakBlockWidth = 80 - peakBlockColumn + 1;

// The lines of the block for the table's peak and the cut through it: none
// without a peak; the cut and its figures are left out without a cut, and a
// figure the cut cannot give is left out, not guessed. No line is wider than
// the corner.
std::vector<std::string> peakBlockLines(const nec::PatternTable& table,
                                        const std::optional<nec::PatternPeak>& peak,
                                        const std::optional<nec::PatternCut>& cut);

// Writes the lines from row 1, column 56, in colour 15; the text window
// must cover those rows.
void writePeakBlock(platform::Console& console, const std::vector<std::string>& lines);

}  // namespace lobedeck
