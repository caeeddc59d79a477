#include "lobedeck/result_block.h"

#include <string>

#include "platform/numbers.h"

namespace lobedeck {

void writeResultBlock(platform::Console& console, const nec::PatternTable& table) {
  console.locate(2, 1);
  console.writeLine("IMPEDANCE= " + table.resistanceText + " +j " + table.reactanceText);
  console.writeLine(table.wavelengthText);
  console.writeLine(table.frequencyText);
  console.writeLine("NORM. GAIN= " + platform::freeForm(table.peakGain) + " dBi");
}

}  // namespace lobedeck
