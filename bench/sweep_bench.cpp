// Listings of many frequencies: the start-up of lobedeck and of wirelook-out
// (reading the listing once, noting where each frequency starts, reading
// the first one's pattern or currents, up to the first screen) on a listing
// of 200 frequencies with a full pattern each, beside the listing of one of
// them; the peak memory of each start-up, that of the replay tool doing it in
// a process of its own (GNU time measures it); and the reading of a frequency
// when it is chosen.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lobedeck/lobedeck.h"
#include "nec/listing.h"
#include "nec/pattern.h"
#include "platform/headless/headless.h"
#include "tests/support/listing.h"
#include "tests/support/paths.h"
#include "tests/support/scratch_folder.h"
#include "wirelook-out/wirelook_out.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The frequencies of the sweep: 200, or as many as SWEEP_BENCH_FREQUENCIES
// says (the tests take a few).
int sweptFrequencies() {
  const char* asked = std::getenv("SWEEP_BENCH_FREQUENCIES");
  const int count = asked == nullptr ? 0 : std::atoi(asked);
  return count > 1 ? count : 200;
}

// Theta 0 to 180 and phi 0 to 355, both in steps of 5 degrees: 2,664 lines,
// within the 3,000 that lobedeck holds.
std::vector<support::PatternPoint> fullPattern(double peak) {
  std::vector<support::PatternPoint> points;
  for (int phi = 0; phi < 360; phi += 5) {
    for (int theta = 0; theta <= 180; theta += 5) {
      const double lobe = std::sin(theta * M_PI / 180) * (0.6 + 0.4 * std::cos(phi * M_PI / 180));
      points.push_back({.theta = static_cast<double>(theta),
                        .phi = static_cast<double>(phi),
                        .gain = peak + 20 * std::log10(0.01 + lobe),
                        .vertical = 0.05 + lobe,
                        .horizontal = 0.1 * lobe});
    }
  }
  return points;
}

// Three wires of 21 segments, as the example Yagi.
std::vector<support::ListedSegment> yagiSegments() {
  std::vector<support::ListedSegment> segments;
  for (const double x : {-2.1, 0.0, 1.6}) {
    for (int i = 0; i < 21; ++i) {
      segments.push_back({.x = x,
                          .z = -2.5 + (i + 0.5) * 5.0 / 21,
                          .length = 5.0 / 21,
                          .alpha = 90,
                          .radius = 0.01,
                          .tag = static_cast<int>(segments.size() / 21 + 1),
                          .amps = 1e-3 * (11 - std::abs(10 - i)),
                          .phase = 3.0 * i});
    }
  }
  return segments;
}

// The two listings, in a folder that is the working directory meanwhile,
// with a config.dat for lobedeck.
struct Files {
  Files() {
    folder.write("config.dat", "polar\nvp\nVRP\nplots/\nplt\n");
    std::vector<support::SweptFrequency> frequencies;
    for (int k = 0; k < sweptFrequencies(); ++k) {
      frequencies.push_back(
          {28 + k * 0.01, 30 + k * 0.1, -20 + k * 0.2, 1 + k * 0.001, fullPattern(7 + k * 0.005)});
    }
    const support::ListingWriter classic(nec::classicLayout);
    const support::Lines lines = classic.sweepListing(yagiSegments(), frequencies);
    write(sweep(), lines);
    write(one(), support::frequencyAlone(lines, 1));
  }
  static void write(const fs::path& path, const support::Lines& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
  }
  fs::path sweep() const { return folder.path() / "sweep.out"; }
  fs::path one() const { return folder.path() / "one.out"; }
  // The listing of `count` frequencies: 1, or those of the sweep.
  std::string listing(std::int64_t count) const { return (count == 1 ? one() : sweep()).string(); }

  support::ScratchFolder folder{"sweep-bench", support::ScratchFolder::Enter::yes};
};

const Files& files() {
  static const Files generated;
  return generated;
}

// The peak resident memory, in MiB, of the replay tool running `program` on
// `listing` up to its wait for the first key, as GNU time measures it (a
// process started from this one would inherit its peak); 0 when it cannot be
// measured.
double peakMiBOfStartUp(const char* program, const std::string& listing) {
  const fs::path measured = files().folder.path() / "peak.txt";
  std::vector<std::string> words{"/usr/bin/time",
                                 "-f",
                                 "%M",
                                 "-o",
                                 measured.string(),
                                 support::builtProgram("replay").string(),
                                 program,
                                 "--",
                                 listing};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return 0;
  }
  double kibibytes = 0;
  std::ifstream(measured) >> kibibytes;
  return kibibytes / 1024;
}

void startUp(benchmark::State& state, platform::Program program, const char* name) {
  const std::string listing = files().listing(state.range(0));
  for (auto _ : state) {
    platform::headless::Session session({});
    // No keys: the run ends, with status 0, where the program waits for the first one.
    if (session.run(program, listing) != 0) {
      state.SkipWithError("the listing did not open");
      break;
    }
  }
  const auto bytes = static_cast<std::int64_t>(fs::file_size(listing));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["fileMB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peakMiB"] = peakMiBOfStartUp(name, listing);
}

void startUpOfLobedeck(benchmark::State& state) {
  startUp(state, lobedeck::runLobedeck, "lobedeck");
}
BENCHMARK(startUpOfLobedeck)
    ->ArgName("frequencies")
    ->Arg(1)
    ->Arg(sweptFrequencies())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void startUpOfWirelookOut(benchmark::State& state) {
  startUp(state, wirelook_out::runWirelookOut, "wirelook-out");
}
BENCHMARK(startUpOfWirelookOut)
    ->ArgName("frequencies")
    ->Arg(1)
    ->Arg(sweptFrequencies())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The pattern of the last frequency, read when F chooses it: its own
// sections and the opening part, whatever comes before it.
void readingTheLastFrequency(benchmark::State& state) {
  const nec::FrequencyIndex index = nec::indexFrequencies(files().sweep().string());
  const platform::TextSource last = nec::listingOf(index, index.count());
  auto table = std::make_unique<nec::PatternTable>();
  for (auto _ : state) {
    nec::readPattern(last, *table);
    benchmark::DoNotOptimize(nec::summarisePattern(*table));
  }
  state.counters["lines"] = table->nextIndex - 1;
}
BENCHMARK(readingTheLastFrequency)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
