#include "bench/helix.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/listing.h"

namespace bench {

End helixPoint(int i) {
  const double turn = 2 * M_PI * i / 100;
  return {2 * std::cos(turn), 2 * std::sin(turn), 0.002 * i};
}

void writeHelixListing(const std::filesystem::path& path) {
  std::vector<support::ListedSegment> segments;
  for (int i = 1; i <= helixPieces; ++i) {
    const End a = helixPoint(i - 1), b = helixPoint(i);
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double degrees = 180 / M_PI;
    segments.push_back({.x = (a.x + b.x) / 2,
                        .y = (a.y + b.y) / 2,
                        .z = (a.z + b.z) / 2,
                        .length = length,
                        .alpha = std::asin(dz / length) * degrees,
                        .beta = std::atan2(dy, dx) * degrees,
                        .amps = 2e-3 * (helixPieces - i) / helixPieces,
                        .phase = 0.036 * i - 180});
  }
  using support::operator+;
  const support::ListingWriter classic(nec::classicLayout);
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : classic.segmentation(segments) + classic.currents(segments)) {
    out << line << '\n';
  }
}

}  // namespace bench
