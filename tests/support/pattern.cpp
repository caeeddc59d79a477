/*
 * Fills a pattern table as the reader would after reading cuts of constant phi, with fixed summary
 * texts.
 */
#include "tests/support/pattern.h"

#include <algorithm>

namespace support {

nec::PatternTable cutsPattern(int cuts, float value) {
  nec::PatternTable table;
  // For example, 3 cuts give 57 points, unless the table's capacity is smaller.
  const int points = std::min(19 * cuts, nec::patternCapacity);
  for (int index = 1; index <= points; ++index) {
    const auto i = static_cast<std::size_t>(index);
    // Points are indexed from 1. Index 21 gives theta (20 % 19) * 5 = 5 and phi 20 / 19 * 10 = 10,
    // the second point of the second cut.
    table.values[nec::thetaColumn][i] = static_cast<float>((index - 1) % 19 * 5);
    table.values[nec::phiColumn][i] = static_cast<float>((index - 1) / 19 * 10);
    table.values[nec::verticalColumn][i] = value;
  }
  // The next free index, one past the last point filled, is kept as a float like the rest of the
  // table.
  table.nextIndex = static_cast<float>(points + 1);
  table.thetaStart = 0;
  table.thetaStep = 5;
  table.thetaMax = 90;
  table.resistanceText = "7.30000E+01";
  table.reactanceText = "4.25000E+01";
  table.wavelengthText = "WAVELENGTH= 2.1414E+01 METERS";
  table.frequencyText = "FREQUENCY= 1.4000E+01 MHZ";
  table.peakGain = 2.13f;
  return table;
}

}  // namespace support
