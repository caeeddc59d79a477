#include "nec/structure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/failure.h"
#include "platform/numbers.h"

namespace nec {

namespace {

using platform::Failure;
using platform::FailureKind;

void skipLines(ListingReader& file, int lines) {
  for (int i = 0; i < lines; ++i) file.readLine();
}

// One line of the segmentation table: the centre, length and angles give the
// two ends, centre -/+ half the segment vector, all in single precision.
WireSegment segmentOf(std::string_view line, const ListingLayout& layout) {
  WireSegment segment;
  const auto number = [&](Field field) { return numberOf(line, field, layout.numbers); };
  const float x = number(layout.centreX);
  const float y = number(layout.centreY);
  const float z = number(layout.centreZ);
  const float half = number(layout.segmentLength) / 2;
  const float alpha = number(layout.alpha) * degreesToRadians;
  const float beta = number(layout.beta) * degreesToRadians;
  segment.radius = number(layout.radius);
  segment.tag = platform::toInteger(valueOf(line, layout.tag, layout.numbers));

  const float dx = half * std::cos(alpha) * std::cos(beta);
  const float dy = half * std::cos(alpha) * std::sin(beta);
  const float dz = half * std::sin(alpha);
  segment.x1 = x - dx;
  segment.y1 = y - dy;
  segment.z1 = z - dz;
  segment.x2 = x + dx;
  segment.y2 = y + dy;
  segment.z2 = z + dz;
  return segment;
}

// The magnitude of a current line. A failed solution prints NaN there,
// which is kept as not a number rather than read as 0 like other text.
float currentOf(std::string_view line, const ListingLayout& layout) {
  if (platform::spellsNotANumber(textOf(line, layout.currentMagnitude))) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return numberOf(line, layout.currentMagnitude, layout.numbers);
}

}  // namespace

void WireList::append(const WireSegment& piece) {
  if (full()) throw Failure(FailureKind::subscriptOutOfRange);
  segments.push_back(piece);
  ++count;
  // Only the first end measures the structure; the farthest end stands in
  // where every first end lies at the origin.
  const float extent = piece.x1 * piece.x1 + piece.y1 * piece.y1 + piece.z1 * piece.z1;
  const float far = piece.x2 * piece.x2 + piece.y2 * piece.y2 + piece.z2 * piece.z2;
  extentSquared = std::max(extentSquared, extent);
  farthestSquared = std::max({farthestSquared, extent, far});
}

WireList readStructure(const platform::TextSource& listing, StructureReading reading,
                       const ListingLayout& layout, FrequencyIndex* frequencies) {
  const platform::Routine routine{"readStructure"};
  const int capacity =
      std::clamp(reading.capacity, 0, int{std::numeric_limits<std::int16_t>::max()});
  WireList list(capacity);
  ListingReader file(listing, layout);

  readToFirstLandmark(file, &ListingLayout::segmentationHeading);
  const ListingLayout& columns = file.layout();
  skipLines(file, columns.linesAfterSegmentationHeading);

  // Segment lines up to the first empty one; a line of blanks is a segment.
  // One line too many is refused before its numbers are read.
  for (std::string line = file.readLine(); !line.empty(); line = file.readLine()) {
    if (list.full()) throw Failure(FailureKind::subscriptOutOfRange);
    list.append(segmentOf(line, columns));
  }

  if (reading.skipToExcitation) readToLandmark(file, columns.excitationEcho);
  readToLandmark(file, columns.currentHeading);
  skipLines(file, columns.linesAfterCurrentHeading);
  // Current line i belongs to segment i, whatever numbers it shows.
  for (int i = 1; i <= list.count; ++i) {
    const std::string line = file.readLine();
    WireSegment& segment = list.segments[static_cast<std::size_t>(i)];
    segment.currentAmps = currentOf(line, columns);
    segment.currentPhase = numberOf(line, columns.currentPhase, columns.numbers);
  }
  if (frequencies != nullptr) *frequencies = file.frequencies();
  return list;
}

}  // namespace nec
