#pragma once
// The four lines of results written beside the polar plot and over the
// structure view: impedance, wavelength, frequency and normalised gain.

#include "nec/pattern.h"
#include "platform/console.h"

namespace lobedeck {

// Writes the block from row 2, column 1, with the texts exactly as cut from
// the listing and the peak gain in free form.
void writeResultBlock(platform::Console& console, const nec::PatternTable& table);

}  // namespace lobedeck
