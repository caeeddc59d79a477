// The two-dimensional display of lobedeck: opening it on a pattern of 2,700
// lines (reloading "config.dat", summarising the table, the grid, both
// traces, the texts and the peak block, then leaving on Esc), and one hard copy of the drawn
// screen to a printer port that discards it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "lobedeck/config.h"
#include "lobedeck/plot_display.h"
#include "lobedeck/printer_dump.h"
#include "nec/pattern.h"
#include "platform/console.h"
#include "tests/support/scratch_folder.h"

namespace {

// A keyboard on which Esc is always pressed.
class EscapeKey : public platform::FrontEnd {
 public:
  platform::Key pollKey(const platform::Screen&) override {
    return platform::Key::character(platform::keycode::escape);
  }
};

// A working directory of its own with a "config.dat" asking for both traces.
struct BenchDirectory {
  BenchDirectory() { folder.write("config.dat", "polar\nboth\nVRP\nplots\nout\n"); }
  support::ScratchFolder folder{"plot-bench", support::ScratchFolder::Enter::yes};
};

// 75 blocks of phi (0 to 370 in steps of 5), each with theta 0 to 175 in
// steps of 5: 2,700 lines, as a listing of a whole sphere holds.
std::unique_ptr<nec::PatternTable> sphereTable() {
  auto table = std::make_unique<nec::PatternTable>();
  int index = 1;
  for (int phi = 0; phi < 375; phi += 5) {
    for (int theta = 0; theta < 180; theta += 5) {
      const float lobe = std::sin(static_cast<float>(theta) * 0.0174533f);
      const float side = 0.6f + 0.4f * std::cos(static_cast<float>(phi) * 0.0174533f);
      table->values[nec::thetaColumn][index] = static_cast<float>(theta);
      table->values[nec::phiColumn][index] = static_cast<float>(phi);
      table->values[nec::verticalColumn][index] = 0.1f + lobe * side;
      table->values[nec::horizontalColumn][index] = 0.5f * lobe;
      table->gains[static_cast<int>(nec::Gain::total)][index] = 20 * std::log10(0.1f + lobe);
      ++index;
    }
  }
  table->nextIndex = static_cast<float>(index);
  table->patternLines = index - 1;
  table->thetaStart = 0;
  table->resistanceText = "  73.2150";
  table->reactanceText = "  42.5000";
  table->wavelengthText = "WAVELENGTH=  2.0675E+00 METERS";
  table->frequencyText = "FREQUENCY= 1.4500E+02 MHZ";
  table->peakGain = 7.25f;
  return table;
}

// A keyboard that ends the session at the first poll, leaving the display
// drawn and waiting.
class NoKeys : public platform::FrontEnd {
 public:
  platform::Key pollKey(const platform::Screen&) override { throw platform::SessionEnded{}; }
};

// Everything the display works with, on a console with the given keyboard.
template <typename Keys>
struct DisplaySetting {
  BenchDirectory directory;
  Keys keys;
  platform::PrinterPort printer;
  platform::Console console{keys, printer};
  lobedeck::Config config;
  std::unique_ptr<nec::PatternTable> table = sphereTable();
};

void openPlotDisplay(benchmark::State& state) {
  DisplaySetting<EscapeKey> setting;
  for (auto _ : state) {
    lobedeck::showPlot2D(setting.console, setting.config, *setting.table, "sphere.out");
    benchmark::DoNotOptimize(setting.console.screen().pixels.data());
  }
  state.counters["lines"] = setting.table->nextIndex - 1;
}
BENCHMARK(openPlotDisplay)->Unit(benchmark::kMillisecond);

// The hard copy of the screen as the display shows it.
void dumpToPrinter(benchmark::State& state) {
  DisplaySetting<NoKeys> setting;
  try {
    lobedeck::showPlot2D(setting.console, setting.config, *setting.table, "sphere.out");
  } catch (const platform::SessionEnded&) {
  }
  for (auto _ : state) benchmark::DoNotOptimize(lobedeck::dumpScreenToPrinter(setting.console));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 89490);
}
BENCHMARK(dumpToPrinter)->Unit(benchmark::kMillisecond);

}  // namespace
