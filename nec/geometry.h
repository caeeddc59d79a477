#pragma once
// The structure that a NEC input deck builds: its geometry cards carried out
// as NEC-2 carries them out, segment by segment, in NEC's order and with its
// tags; and the deck written again with that structure as plain "GW" cards.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "nec/structure.h"
#include "platform/textfile.h"

namespace nec {

// One segment as NEC builds it, in the double precision NEC computes in.
struct BuiltSegment {
  std::int16_t tag = 0;
  // How many segments the straight wire of equal segments that this one
  // begins holds, so that one "GW" card stands for them all (a "GW" card
  // without taper, or a copy of one); 1 for a segment of an arc, a helix or
  // a tapered wire, which stands alone; 0 for the later segments of a wire.
  std::int16_t wireSegments = 0;
  double x1 = 0, y1 = 0, z1 = 0;  // first end
  double x2 = 0, y2 = 0, z2 = 0;  // second end
  double radius = 0;
};

// As many segments as wirelook-out holds of a listing.
inline constexpr int geometryCapacity = listingViewerReading.capacity;

struct Geometry {
  std::vector<BuiltSegment> segments;  // NEC's segment i at index i - 1
  int headLines = 0;                   // the lines up to and including the "CE" card
  int endLine = 0;                     // the line of the "GE" card, counted from 1
  int patchLine = 0;                   // the line of the first patch card ("SP", "SM", "SC"), or 0
};

// Reads the deck (a file name, or bytes): the comment cards up to and including the first
// line beginning "CE" are skipped, then the geometry cards up to the "GE"
// card build the segments as NEC-2 builds them. The card name stands in
// columns 1 and 2; the first geometry card decides the layout of every card
// as nec::layoutOf says; in the comma-separated layout a card is one line,
// its fields separated as nec::numbersBySeparators says.
//
// "GW" (with the taper of the "GC" card that follows a radius of 0), "GA"
// (an arc in the x-z plane), "GH" (NEC-2's helix), "GM" (rotations about x,
// y and z, then a shift; copies with tag increments; from the first segment
// of the starting tag on), "GR" (copies turned about z), "GX" (reflections in
// the planes its code names, z first), "GS" (scales everything before it);
// a tag of 0 stays 0. Patches ("SP", "SM", "SC") build no segment; other
// cards are passed over.
//
// Failures: those of opening the file; "Input past end of file" without a
// "GE" card; and at a card, its name and line as where it arose: "Overflow"
// for a field or result beyond single precision, or a tag beyond 16 bits;
// "Subscript out of range" for more than `capacity` segments, before any
// copy is made; and "Geometry data error", with the reason, for a card from
// which NEC builds nothing or stops: a "GF" card (a file of another
// program), a negative segment or copy count, a "GW" of radius 0 without a
// "GC" card of two radii, an arc of zero radius or of more than 360 degrees,
// a helix of zero turns or length, a "GM" starting tag no segment has, a "GR"
// of no copy, a "GX" that names no plane or whose plane holds a segment, a
// "GS" of zero.
Geometry readGeometry(const platform::TextSource& deck, int capacity = geometryCapacity);

// The segments in single precision, as the viewer draws them, each with its
// tag; the list holds `capacity` of them.
WireList wireListOf(const Geometry& geometry, int capacity = geometryCapacity);

// Writes the deck `deck`, from which `geometry` was read, to `out` with
// its geometry as "GW" cards: the lines up to the "CE" card as they are, one
// card for each straight wire of equal segments, one card of one segment for
// every other segment, in blank-separated fields of nine significant digits;
// then the "GE" card and every line after it as they are. A deck with
// patches is a "Geometry data error" at its first patch card: they are not
// written as cards.
void writeFlatDeck(const platform::TextSource& deck, const Geometry& geometry, std::ostream& out);

}  // namespace nec
