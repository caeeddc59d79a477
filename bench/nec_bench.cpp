// Reading speed of the NEC readers on the real files of ../shared/corpus:
// the structure reader on the largest listing, the pattern reader on the
// largest one that it reads to the end, in bytes of listing text per second;
// and the geometry of the deck that builds the most segments, read and
// built. Each benchmark is skipped when the corpus is absent.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nec/geometry.h"
#include "nec/pattern.h"
#include "nec/structure.h"
#include "platform/failure.h"
#include "tests/support/paths.h"

namespace {

namespace fs = std::filesystem;

// The listings of the corpus, largest first.
std::vector<fs::path> listingsBySize() {
  const fs::path folder = support::corpusFolder() / "listings";
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().extension() == ".out") found.push_back(entry->path());
  }
  std::ranges::sort(found, [](const fs::path& a, const fs::path& b) {
    return fs::file_size(a) > fs::file_size(b);
  });
  return found;
}

// The bytes the structure reader passes over: every line up to the last
// current line, found by a plain scan.
std::int64_t structureBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::int64_t bytes = 0;
  std::string line;
  const auto next = [&] {
    if (!std::getline(in, line)) return false;
    bytes += static_cast<std::int64_t>(line.size()) + 1;
    return true;
  };
  while (next() && line.find("- - - - SEGMENTATION DATA - - - -") == std::string::npos) {
  }
  for (int i = 0; i < 8; ++i) next();
  int segments = 0;
  while (next() && !line.empty()) ++segments;
  while (next() && line.find("- - - CURRENTS AND LOCATION - - -") == std::string::npos) {
  }
  for (int i = 0; i < 6 + segments; ++i) next();
  return bytes;
}

void readStructureOfLargestListing(benchmark::State& state, bool skipToExcitation) {
  const std::vector<fs::path> listings = listingsBySize();
  if (listings.empty()) {
    state.SkipWithError("no corpus of listings");
    return;
  }
  const fs::path& path = listings.front();
  state.SetLabel(path.filename().string());
  int segments = 0;
  for (auto _ : state) {
    const nec::WireList list =
        nec::readStructure(path.string(), {nec::listingViewerReading.capacity, skipToExcitation});
    segments = list.count;
    benchmark::DoNotOptimize(list.extentSquared);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * structureBytes(path));
  state.counters["segments"] = segments;
  state.counters["fileBytes"] = static_cast<double>(fs::file_size(path));
}

// wirelook-out's reading, and lobedeck's "EX" step at the viewer's capacity.
void readStructureViewer(benchmark::State& state) {
  readStructureOfLargestListing(state, false);
}
void readStructureWithExcitationStep(benchmark::State& state) {
  readStructureOfLargestListing(state, true);
}

void readPatternOfLargestReadableListing(benchmark::State& state) {
  auto table = std::make_unique<nec::PatternTable>();
  fs::path chosen;
  for (const fs::path& path : listingsBySize()) {
    try {
      nec::readPattern(path.string(), *table);
      chosen = path;
      break;
    } catch (const platform::Failure&) {
      // More lines than the table holds, or no input-parameter block: the next one.
    }
  }
  if (chosen.empty()) {
    state.SkipWithError("no corpus listing that the pattern reader reads");
    return;
  }
  state.SetLabel(chosen.filename().string());
  for (auto _ : state) {
    nec::readPattern(chosen.string(), *table);
    benchmark::DoNotOptimize(table->peakGain);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(chosen)));
  state.counters["lines"] = table->nextIndex - 1;
}

// The corpus deck whose geometry builds the most segments, and how many.
std::pair<fs::path, std::size_t> largestDeck() {
  std::pair<fs::path, std::size_t> largest;
  std::error_code error;
  for (fs::directory_iterator entry(support::corpusFolder() / "decks", error), end;
       !error && entry != end; entry.increment(error)) {
    if (entry->path().extension() != ".nec") continue;
    try {
      const std::size_t segments = nec::readGeometry(entry->path().string()).segments.size();
      if (segments > largest.second) largest = {entry->path(), segments};
    } catch (const platform::Failure&) {
      // A deck NEC refuses builds nothing.
    }
  }
  return largest;
}

void readGeometryOfLargestDeck(benchmark::State& state) {
  const auto [deck, segments] = largestDeck();
  if (deck.empty()) {
    state.SkipWithError("no corpus deck that builds a segment");
    return;
  }
  state.SetLabel(deck.filename().string());
  for (auto _ : state) {
    const nec::WireList wires = nec::wireListOf(nec::readGeometry(deck.string()));
    benchmark::DoNotOptimize(wires.extentSquared);
  }
  state.counters["segments"] = static_cast<double>(segments);
}

BENCHMARK(readStructureViewer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readStructureWithExcitationStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readPatternOfLargestReadableListing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readGeometryOfLargestDeck)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
