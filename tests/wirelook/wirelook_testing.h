#pragma once
// Helpers of the tests of the two viewer programs: listings and decks written
// into the test's folder, in which the programs run on a headless console
// with a key script, and the screen read back.

#include <string_view>
#include <vector>

#include "nec/layout.h"
#include "tests/support/listing.h"
#include "tests/support/program_run.h"
#include "tests/support/screen.h"
#include "wirelook-in/wirelook_in.h"
#include "wirelook-out/wirelook_out.h"

namespace wirelook {

using support::countColour;
using support::Line;
using support::Lines;
using support::linesOf;
using support::ListedSegment;
using support::operator+;
using support::printed;
using support::ProgramTest;
using support::textAt;

// The reports of a stand-alone viewer name this as where Esc stopped it.
inline constexpr std::string_view stopReport = "STOP in runStandAloneViewer";

// A segment of length 1 along x whose first end is (x1, y1, z1).
inline ListedSegment alongX(float x1, float y1, float z1, double amps = 1e-3, int tag = 1) {
  return {.x = x1 + 0.5f, .y = y1, .z = z1, .length = 1, .tag = tag, .amps = amps};
}

// The segmentation table, then straight away the current table: no echo of
// an "EX" card stands between them.
inline Lines listingOf(const std::vector<ListedSegment>& segments) {
  const support::ListingWriter classic(nec::classicLayout);
  return classic.banner() + classic.segmentation(segments) + classic.currents(segments);
}

// A deck: one comment card, the "CE" card, the cards given and "GE".
inline Lines deckOf(const Lines& cards) {
  return Lines{"CM a deck of the program tests", "CE"} + cards + Lines{"GE"};
}

}  // namespace wirelook
