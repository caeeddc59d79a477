// The stand-alone viewers at their capacity: wirelook-out's whole start-up
// on a listing of 10,000 segments (reading, opening and the first frame, up
// to its wait for the first key), one frame of that structure, and the card
// reader on decks of 10,000 "GW" cards in each layout. The files are
// written once, by the generators below, into a folder of their own.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "nec/structure.h"
#include "platform/headless/headless.h"
#include "viewer3d/frame.h"
#include "viewer3d/viewer.h"
#include "wirelook-in/cards.h"
#include "wirelook-out/wirelook_out.h"

namespace {

namespace fs = std::filesystem;

constexpr int pieces = 10000;

// A helix of 100 turns of radius 2 over a height of 20, 100 pieces a turn.
struct End {
  double x, y, z;
};
End helixPoint(int i) {
  const double turn = 2 * M_PI * i / 100;
  return {2 * std::cos(turn), 2 * std::sin(turn), 0.002 * i};
}

template <typename... Values>
std::string formatted(const char* format, Values... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// A listing in NEC's classic columns: the segmentation table (centre in
// columns 8 to 36, length, the angles alpha and beta, radius, tag in 95 to
// 100), then the current table (magnitude in 74 to 84, phase in 86 to 93),
// the current falling from 2 mA at the foot.
void writeListing(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << formatted("%33s%s\n", "", "- - - - SEGMENTATION DATA - - - -");
  for (int i = 0; i < 8; ++i) out << " x\n";
  for (int i = 1; i <= pieces; ++i) {
    const End a = helixPoint(i - 1), b = helixPoint(i);
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double degrees = 180 / M_PI;
    out << formatted("%5d  %9.5f %9.5f %9.5f %9.5f %10.5f%10.5f %9.5f%17s%6d\n", i, (a.x + b.x) / 2,
                     (a.y + b.y) / 2, (a.z + b.z) / 2, length, std::asin(dz / length) * degrees,
                     std::atan2(dy, dx) * degrees, 0.001, "", 1);
  }
  out << "\n" << formatted("%29s%s\n", "", "- - - CURRENTS AND LOCATION - - -");
  for (int i = 0; i < 6; ++i) out << " x\n";
  for (int i = 1; i <= pieces; ++i) {
    out << formatted("%73s%11.4E %8.3f\n", "", 2e-3 * (pieces - i) / pieces, 0.036 * i - 180);
  }
}

// The three layouts of a deck: the benchmark's label, the file, the card.
struct DeckLayout {
  const char* label;
  const char* file;
  const char* card;
};

constexpr std::array<DeckLayout, 3> deckLayouts{{
    {"fixed columns", "fixed.nec", "GW%3d%5d%10.5f%10.5f%10.5f%10.5f%10.5f%10.5f%10.5f\n"},
    {"separated by commas", "comma.nec", "GW,%d,%d,%.5f,%.5f,%.5f,%.5f,%.5f,%.5f,%.5f\n"},
    {"separated by blanks", "blank.nec", "GW %d %d %.5f %.5f %.5f %.5f %.5f %.5f %.5f\n"},
}};

// A deck of straight wires of the helix.
void writeDeck(const fs::path& path, const DeckLayout& layout) {
  std::ofstream out(path, std::ios::binary);
  out << "CM a deck of the benchmark\nCE\n";
  for (int i = 1; i <= pieces; ++i) {
    const End a = helixPoint(i - 1), b = helixPoint(i);
    out << formatted(layout.card, i % 1000, 3, a.x, a.y, a.z, b.x, b.y, b.z, 0.001);
  }
  out << "GE\n";
}

// The folder of the generated files, removed at exit.
struct Files {
  Files() {
    std::string pattern = (fs::temp_directory_path() / "wirelook-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    writeListing(listing());
    for (const DeckLayout& layout : deckLayouts) writeDeck(deck(layout), layout);
  }
  ~Files() { fs::remove_all(folder); }
  fs::path listing() const { return folder / "helix.out"; }
  fs::path deck(const DeckLayout& layout) const { return folder / layout.file; }
  fs::path folder;
};

const Files& files() {
  static const Files generated;
  return generated;
}

void startUpOfWirelookOut(benchmark::State& state) {
  const std::string listing = files().listing().string();
  for (auto _ : state) {
    platform::headless::Session session({});
    // No keys: the run ends, with status 0, where the program waits for the first one.
    if (session.run(wirelook_out::runWirelookOut, listing) != 0) {
      state.SkipWithError("the listing did not open");
      break;
    }
  }
}
BENCHMARK(startUpOfWirelookOut)->Unit(benchmark::kMillisecond)->UseRealTime();

void frameOfWirelookOut(benchmark::State& state) {
  const nec::WireList wires = nec::readStructure(files().listing().string(),
                                                 {.capacity = pieces, .skipToExcitation = false});
  platform::headless::Session session({});
  platform::Console& console = session.console();
  console.setMode(platform::ScreenMode::view);
  const viewer3d::Scene scene{viewer3d::wirelookOutSetup, wires};
  const viewer3d::ViewState view = viewer3d::openView(console, scene);
  for (auto _ : state) {
    viewer3d::drawFrame(console, scene, view);
    benchmark::DoNotOptimize(session.screen().pixels.data());
  }
  state.counters["segments"] = wires.count;
}
BENCHMARK(frameOfWirelookOut)->Unit(benchmark::kMillisecond);

void readCardFileOfTenThousandCards(benchmark::State& state) {
  const DeckLayout& layout = deckLayouts.at(static_cast<std::size_t>(state.range(0)));
  state.SetLabel(layout.label);
  const std::string deck = files().deck(layout).string();
  for (auto _ : state) {
    const nec::WireList list = wirelook_in::readCardFile(deck);
    benchmark::DoNotOptimize(list.extentSquared);
  }
}
BENCHMARK(readCardFileOfTenThousandCards)
    ->DenseRange(0, deckLayouts.size() - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
