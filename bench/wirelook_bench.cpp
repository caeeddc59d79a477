// The stand-alone viewers at their capacity: wirelook-out's whole start-up
// on a listing of 10,000 segments (reading, opening and the first frame, up
// to its wait for the first key), one frame of that structure and what the
// window does for a key on it, the card reader on decks of 10,000 "GW" cards
// in each layout, and wirelook-in's segments of a deck whose cards build
// 10,000 of them: reading and building them, one frame of them, and both as
// the key E does them. The files are written once, by bench/helix.h and the
// generators below, into a folder of their own.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/helix.h"
#include "nec/geometry.h"
#include "nec/structure.h"
#include "platform/headless/headless.h"
#include "platform/sdl/picture.h"
#include "tests/support/scratch_folder.h"
#include "viewer3d/frame.h"
#include "viewer3d/viewer.h"
#include "wirelook-in/cards.h"
#include "wirelook-in/wirelook_in.h"
#include "wirelook-out/wirelook_out.h"

namespace {

namespace fs = std::filesystem;

using bench::helixPieces;
using bench::helixPoint;

template <typename... Values>
std::string formatted(const char* format, Values... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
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
  for (int i = 1; i <= helixPieces; ++i) {
    const bench::End a = helixPoint(i - 1), b = helixPoint(i);
    out << formatted(layout.card, i % 1000, 3, a.x, a.y, a.z, b.x, b.y, b.z, 0.001);
  }
  out << "GE\n";
}

// A deck whose cards build 10,000 segments: a helix of 1,000 segments and
// nine copies of it, each turned and raised.
void writeBuildingDeck(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "CM a deck of the benchmark\nCE\n"
         "GH 1 1000 0.2 2 1 1 1 1 0.001\n"
         "GM 1 9 0 0 36 0 0 2.5 0\n"
         "GE\n";
}

// The generated files, in a folder removed at exit.
struct Files {
  Files() {
    bench::writeHelixListing(listing());
    for (const DeckLayout& layout : deckLayouts) writeDeck(deck(layout), layout);
    writeBuildingDeck(buildingDeck());
  }
  fs::path listing() const { return folder.path() / "helix.out"; }
  fs::path deck(const DeckLayout& layout) const { return folder.path() / layout.file; }
  fs::path buildingDeck() const { return folder.path() / "helices.nec"; }
  support::ScratchFolder folder{"wirelook-bench"};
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

// Frames of `wires` in the viewer of `setup`, from its opening view.
void frames(benchmark::State& state, const viewer3d::ViewerSetup& setup,
            const nec::WireList& wires) {
  platform::headless::Session session({});
  platform::Console& console = session.console();
  console.setMode(platform::ScreenMode::view);
  const viewer3d::Scene scene{setup, wires};
  const viewer3d::ViewState view = viewer3d::openView(console, scene);
  for (auto _ : state) {
    viewer3d::drawFrame(console, scene, view);
    benchmark::DoNotOptimize(session.screen().pixels.data());
  }
  state.counters["segments"] = wires.count;
}

void frameOfWirelookOut(benchmark::State& state) {
  frames(state, wirelook_out::viewerSetup,
         nec::readStructure(files().listing().string(), nec::listingViewerReading));
}
BENCHMARK(frameOfWirelookOut)->Unit(benchmark::kMillisecond);

// What the window does for a key on the helix, as the page's frames are
// measured against it: the view turned by the key and drawn again, and the
// picture painted for the window at 1280 x 960, its size on a desktop of
// 1920 x 1080.
void keyInWindowOfWirelookOut(benchmark::State& state) {
  constexpr int width = 1280;
  constexpr int height = 960;
  const nec::WireList wires =
      nec::readStructure(files().listing().string(), nec::listingViewerReading);
  platform::headless::Session session({});
  platform::Console& console = session.console();
  console.setMode(platform::ScreenMode::view);
  const viewer3d::Scene scene{wirelook_out::viewerSetup, wires};
  viewer3d::ViewState view = viewer3d::openView(console, scene);
  std::vector<std::uint32_t> texels(std::size_t{width} * height);
  const platform::Key right = platform::Key::extended(platform::scancode::right);
  for (auto _ : state) {
    viewer3d::actOnKey(console, scene, view, right);
    viewer3d::drawFrame(console, scene, view);
    platform::sdl::paintPicture(session.screen(), width, height, texels.data(), width * 4);
    benchmark::DoNotOptimize(texels.data());
  }
}
BENCHMARK(keyInWindowOfWirelookOut)->Unit(benchmark::kMillisecond);

// The segments that the deck's cards build, as wirelook-in shows them.
nec::WireList builtSegments() {
  return nec::wireListOf(nec::readGeometry(files().buildingDeck().string()));
}

void buildingTenThousandSegments(benchmark::State& state) {
  int segments = 0;
  for (auto _ : state) {
    const nec::WireList wires = builtSegments();
    segments = wires.count;
    benchmark::DoNotOptimize(wires.extentSquared);
  }
  state.counters["segments"] = segments;
}
BENCHMARK(buildingTenThousandSegments)->Unit(benchmark::kMillisecond)->UseRealTime();

void frameOfTenThousandBuiltSegments(benchmark::State& state) {
  frames(state, wirelook_in::expandedSetup, builtSegments());
}
BENCHMARK(frameOfTenThousandBuiltSegments)->Unit(benchmark::kMillisecond);

// What E costs at the capacity: the deck read and its segments built, the
// view opened on them and drawn.
void buildingAndDrawingTenThousandSegments(benchmark::State& state) {
  platform::headless::Session session({});
  platform::Console& console = session.console();
  console.setMode(platform::ScreenMode::view);
  for (auto _ : state) {
    const nec::WireList wires = builtSegments();
    const viewer3d::Scene scene{wirelook_in::expandedSetup, wires};
    viewer3d::drawFrame(console, scene, viewer3d::openView(console, scene));
    benchmark::DoNotOptimize(session.screen().pixels.data());
  }
}
BENCHMARK(buildingAndDrawingTenThousandSegments)->Unit(benchmark::kMillisecond)->UseRealTime();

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
