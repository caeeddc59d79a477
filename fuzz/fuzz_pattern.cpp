// readPattern and summarisePattern as lobedeck starts (nec::readFrequency:
// the first frequency with the whole file indexed on the way, or the first
// that reads), then a few frequencies of the index as F chooses them: the
// input is the listing (in the layout that its lines announce, as the
// programs read it). Of every table read, the peak and both cuts through it
// with their figures, as the plot finds them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "fuzz/fuzz_frequencies.h"
#include "fuzz/fuzz_input.h"
#include "nec/listing.h"
#include "nec/pattern.h"
#include "nec/pattern_cut.h"

namespace {

// The frequencies chosen after the start, at most.
constexpr int frequenciesChosen = 4;

void checkCut(const nec::PatternTable& table, const nec::PatternCut& cut) {
  fuzz::require(cut.points.size() >= 2, "a cut of fewer than two directions");
  fuzz::require(cut.peak < cut.points.size(), "the peak is no point of its cut");
  fuzz::require(cut.step > 0 && cut.step < nec::halfTurn, "a cut without neighbours");
  int previous = -nec::halfTurn;
  for (const nec::CutPoint& point : cut.points) {
    fuzz::require(point.angle > previous && point.angle <= nec::halfTurn, "angles out of order");
    fuzz::require(point.index >= 1 && point.index <= table.patternLines, "a point off the pattern");
    previous = point.angle;
  }
  const nec::CutFigures figures = nec::figuresOf(table, cut);
  if (figures.beamwidth) {
    fuzz::require(*figures.beamwidth >= 0 && *figures.beamwidth <= 360,
                  "a beamwidth beyond a turn");
  }
}

void checkPeakAndCuts(const nec::PatternTable& table) {
  fuzz::require(table.patternLines >= 0 && table.patternLines <= nec::patternCapacity,
                "more pattern lines than the table holds");
  const std::optional<nec::PatternPeak> peak = nec::peakOf(table);
  fuzz::require(peak.has_value() == (table.patternLines > 0), "a peak without pattern lines");
  if (!peak) return;
  for (const nec::CutKind kind : {nec::CutKind::elevation, nec::CutKind::azimuth}) {
    if (const std::optional<nec::PatternCut> cut = nec::cutThrough(table, *peak, kind)) {
      checkCut(table, *cut);
    }
  }
}

// A fresh table each time, as lobedeck reads each frequency into one; a
// table that reads has its peak and cuts found.
void readChosen(const platform::TextSource& listing, nec::FrequencyIndex* frequencies) {
  const auto table = std::make_unique<nec::PatternTable>();
  nec::readPattern(listing, *table, nec::classicLayout, frequencies);
  nec::summarisePattern(*table);
  checkPeakAndCuts(*table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Input input("listing.out", {data, size}, fuzz::longestListing);
  const platform::TextSource listing = input.source();
  nec::FrequencyIndex index;
  int chosen = 0;
  fuzz::readOrFail([&] { chosen = nec::readFrequency(listing, 1, index, readChosen); });
  if (chosen == 0) return 0;
  fuzz::checkFrequencies(index, chosen);
  // A listing of one frequency has no cut but the whole file, read already.
  const int cuts = index.count() > 1 ? std::min(index.count(), frequenciesChosen) : 0;
  for (int k = 1; k <= cuts; ++k) {
    fuzz::readOrFail([&] { readChosen(nec::listingOf(index, k), nullptr); });
  }
  return 0;
}
