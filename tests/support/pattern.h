#pragma once
// Pattern tables made in code, as the pattern reader would fill them.

#include "nec/pattern.h"

namespace support {

// A pattern of `cuts` cuts of constant phi (0, 10, 20, ...), each running
// theta from 0 to 90 in steps of 5 (19 points), with `value` at every point
// of the vertical field, as far as the table holds them; summarised as the
// pattern reader would, with the texts of a 14 MHz dipole.
nec::PatternTable cutsPattern(int cuts, float value);

}  // namespace support
