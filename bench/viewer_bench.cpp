// One frame of the structure view: 1,000 segments coloured by current, the
// axes, the highlighted segment, the result block and a 2,700-point pattern
// overlay.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "lobedeck/structure_view.h"
#include "nec/pattern.h"
#include "nec/structure.h"
#include "platform/headless/headless.h"
#include "viewer3d/viewer.h"

namespace {

// A helix of 1,000 segments, 10 turns of radius 2 over a height of 20, its
// current falling from 2 mA at the foot.
nec::WireList helix() {
  constexpr int segments = 1000;
  nec::WireList wires(segments);
  const auto at = [](int i) {
    const double turn = 2 * M_PI * i / 100;
    return viewer3d::SpacePoint{static_cast<float>(2 * std::cos(turn)),
                                static_cast<float>(2 * std::sin(turn)),
                                static_cast<float>(0.02 * i)};
  };
  for (int i = 1; i <= segments; ++i) {
    const viewer3d::SpacePoint a = at(i - 1), b = at(i);
    wires.append({.tag = 1,
                  .x1 = a.x,
                  .y1 = a.y,
                  .z1 = a.z,
                  .x2 = b.x,
                  .y2 = b.y,
                  .z2 = b.z,
                  .radius = 0.001f,
                  .currentAmps = 2e-3f * static_cast<float>(segments - i) / segments});
  }
  return wires;
}

// 150 cuts of constant phi with 18 points each (theta 0 to 85), a lobe about
// as large as the helix.
std::unique_ptr<nec::PatternTable> lobe() {
  auto table = std::make_unique<nec::PatternTable>();
  constexpr int points = 2700;
  for (int index = 1; index <= points; ++index) {
    const auto i = static_cast<std::size_t>(index);
    const float theta = static_cast<float>((index - 1) % 18 * 5);
    table->values[nec::thetaColumn][i] = theta;
    table->values[nec::phiColumn][i] = static_cast<float>((index - 1) / 18) * 2.4f;
    table->values[nec::verticalColumn][i] = 0.003f * std::sin(theta * nec::degreesToRadians);
  }
  table->nextIndex = points + 1;
  table->thetaStart = 0;
  table->thetaStep = 5;
  table->thetaMax = 85;
  table->resistanceText = "7.30000E+01";
  table->reactanceText = "4.25000E+01";
  table->wavelengthText = "WAVELENGTH= 2.1414E+01 METERS";
  table->frequencyText = "FREQUENCY= 1.4000E+01 MHZ";
  return table;
}

void frameOfAThousandSegments(benchmark::State& state) {
  const nec::WireList wires = helix();
  const std::unique_ptr<nec::PatternTable> pattern = lobe();
  platform::headless::Session session({});
  platform::Console& console = session.console();
  console.setMode(platform::ScreenMode::view);
  const viewer3d::Scene scene = lobedeck::structureScene(wires, *pattern, nec::Trace::vertical);
  const viewer3d::ViewState view = viewer3d::openView(console, scene);
  for (auto _ : state) {
    viewer3d::drawFrame(console, scene, view);
    benchmark::DoNotOptimize(session.screen().pixels.data());
  }
}
BENCHMARK(frameOfAThousandSegments)->Unit(benchmark::kMillisecond);

}  // namespace
