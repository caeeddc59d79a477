/*
 * Builds the text lines of the peak block from the table's peak and an optional cut, then writes
 * them at the corner. Gains and ratios are formatted by fixed, and angles by angleText.
 */
#include "lobedeck/peak_block.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace lobedeck {

namespace {

std::string fixed(double value, int decimals) {
  char text[64];
  // The precision comes from `decimals`: fixed(3.14159, 2) gives "3.14".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// An angle as the listing prints it, without the zeros after its point.
std::string angleText(float degrees) {
  std::string text = fixed(degrees, 2);
  // The point stops the trim, so whole numbers keep their digits: "90.00" becomes "90." and then
  // "90", and "12.50" becomes "12.5".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  // A small negative angle prints as "-0.00", which trims to "-0" and is shown as "0".
  return text == "-0" ? "0" : text;
}

std::string cutLine(const nec::PatternCut& cut) {
  if (cut.kind == nec::CutKind::azimuth) return "HRP THETA " + angleText(cut.through);
  return "VRP PHI " + angleText(cut.through);
}

}  // namespace

std::vector<std::string> peakBlockLines(const nec::PatternTable& table,
                                        const std::optional<nec::PatternPeak>& peak,
                                        const std::optional<nec::PatternCut>& cut) {
  if (!peak) return {};
  // At most five lines come out, two here and up to three for the cut, which fills peakBlockRows.
  std::vector<std::string> lines{
      "PEAK " + fixed(peak->gain, 2) + " dBi TOTAL",
      "THETA " + angleText(peak->theta) + " PHI " + angleText(peak->phi),
  };
  if (cut) {
    lines.push_back(cutLine(*cut));
    const nec::CutFigures figures = nec::figuresOf(table, *cut);
    if (figures.frontToBack) lines.push_back("F/B " + fixed(*figures.frontToBack, 2) + " dB");
    if (figures.beamwidth)
      lines.push_back("-3dB BEAMWIDTH " + fixed(*figures.beamwidth, 1) + " DEG");
  }
  // The width is 80 - 56 + 1 = 25 characters, so no line runs past column 80.
  for (std::string& line : lines) line.resize(std::min(line.size(), std::size_t{peakBlockWidth}));
  return lines;
}

void writePeakBlock(platform::Console& console, const std::vector<std::string>& lines) {
  console.setColour(platform::colour::white);
  int row = 1;
  for (const std::string& line : lines) {
    console.locate(row++, peakBlockColumn);
    console.write(line);
  }
}

}  // namespace lobedeck
