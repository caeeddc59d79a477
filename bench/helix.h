#pragma once
// The structure the viewers' benchmarks time at their capacity: a helix of
// 100 turns of radius 2 over a height of 20, 100 pieces a turn, 10,000
// pieces in all.

#include <filesystem>

namespace bench {

inline constexpr int helixPieces = 10000;

struct End {
  double x, y, z;
};

// The end of piece i (from 0), the start of piece i + 1.
End helixPoint(int i);

// A listing in NEC's classic columns, as wirelook-out reads it: the
// segmentation table, then the current table, the current falling from 2 mA
// at the foot.
void writeHelixListing(const std::filesystem::path& path);

}  // namespace bench
