// Drawing speed of the console: 10,000 lines of random length and direction
// into the view-mode screen, as a frame of a large structure draws them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/headless/headless.h"

namespace {

struct Segment {
  platform::Point from, to;
};

std::vector<Segment> randomSegments(int count) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<double> x(0, 640), y(0, 350), length(0, 100), angle(0, 6.2832);
  std::vector<Segment> segments;
  for (int i = 0; i < count; ++i) {
    const platform::Point from{x(random), y(random)};
    const double l = length(random);
    const double a = angle(random);
    segments.push_back({from, {from.x + l * std::cos(a), from.y + l * std::sin(a)}});
  }
  return segments;
}

void tenThousandLines(benchmark::State& state) {
  platform::headless::Session session({});
  platform::Console& console = session.console();
  console.setMode(platform::ScreenMode::view);
  const std::vector<Segment> segments = randomSegments(10000);
  int colour = 0;
  for (auto _ : state) {
    colour = (colour + 1) & 15;
    for (const Segment& s : segments) console.drawLine(s.from, s.to, colour);
    benchmark::DoNotOptimize(session.screen().pixels.data());
  }
}
BENCHMARK(tenThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace
