#pragma once
// The wire structure: segments of a NEC output listing with their currents,
// or whole wires of a NEC input deck.

#include <cstdint>
#include <string>
#include <vector>

#include "nec/layout.h"
#include "nec/listing.h"

namespace nec {

// Degrees to radians for every sine and cosine of the readers and the
// viewer: 4 * arctan(1) / 180 held in single precision.
inline constexpr float degreesToRadians = static_cast<float>(3.14159265358979323846 / 180.0);

struct WireSegment {
  std::int16_t tag = 0;
  std::int16_t segmentCount = 0;  // a wire of an input deck: NEC's segments on it
  float x1 = 0, y1 = 0, z1 = 0;   // first end
  float x2 = 0, y2 = 0, z2 = 0;   // second end
  float radius = 0;
  float currentAmps = 0;  // from an output listing; not a number where NEC's solution failed
  float currentPhase = 0;
};

// Positions 1 to count; position 0 is not used. The list holds at most
// `capacity` pieces; its room grows as they come, so that a small structure
// costs little however large the capacity.
struct WireList {
  explicit WireList(int capacity) : segments(1), capacity_(capacity) {}

  int capacity() const { return capacity_; }
  bool full() const { return count >= capacity_; }
  // A position up to the capacity that no piece has reached yet holds a
  // piece of zeros (the panel of an empty listing shows one).
  const WireSegment& at(int position) const {
    static constexpr WireSegment none{};
    const auto index = static_cast<std::size_t>(position);
    return index < segments.size() ? segments[index] : none;
  }

  // Adds `piece` at the next position and takes it into the extent; a full
  // list is "Subscript out of range".
  void append(const WireSegment& piece);

  std::int16_t count = 0;
  std::vector<WireSegment> segments;
  // The largest x1^2 + y1^2 + z1^2 over the pieces (first ends only).
  float extentSquared = 0;
  // The largest squared distance from the origin of either end of a piece.
  float farthestSquared = 0;

 private:
  int capacity_;
};

// What a program reads from a listing: how many segments it holds and
// whether the reader first skips to the excitation echo ("EX") before the
// currents. The capacity is at most 32767, the largest 16-bit count.
struct StructureReading {
  int capacity;
  bool skipToExcitation;
};

// The two readings of the programs. The structure view over the pattern
// holds 1000 segments and takes the currents after the echo of the
// excitation card; the listing viewer holds ten times as many and takes them
// right after the segmentation table, since a listing need not echo an "EX"
// card between.
inline constexpr StructureReading structureViewReading{.capacity = 1000, .skipToExcitation = true};
inline constexpr StructureReading listingViewerReading{.capacity = 10000,
                                                       .skipToExcitation = false};

// Reads the segmentation and current sections of the listing `listing`, in
// `layout` unless the listing's banner announces another (ListingReader); of
// a listing of several frequencies, the currents of the first. Given
// `frequencies`, the reading goes on to the end of the file and notes every
// frequency there. Failures: file not found, input past end of file, and
// the index beyond the capacity for one segment line too many (nothing is
// stored beyond the capacity).
WireList readStructure(const platform::TextSource& listing,
                       StructureReading reading = structureViewReading,
                       const ListingLayout& layout = classicLayout,
                       FrequencyIndex* frequencies = nullptr);

}  // namespace nec
