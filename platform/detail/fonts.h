#pragma once
// The VGA ROM fonts by PC character code, generated at build time.

#include <cstdint>

namespace platform::detail {
extern const std::uint8_t vgaFont8[256][8];
extern const std::uint8_t vgaFont16[256][16];
}  // namespace platform::detail
