#pragma once
// The resident memory of this process, from /proc/self: its peak, which can
// be set back to the present resident memory, so that the peak of one piece
// of work is measured.

#include <string_view>

namespace support {

// A field of /proc/self/status in KiB ("VmHWM:", the peak), or -1.
long statusKiB(std::string_view field);

// Sets the peak back to the present resident memory; false where the
// system does not allow it.
bool resetPeak();

}  // namespace support
