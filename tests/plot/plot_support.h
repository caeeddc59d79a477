#pragma once
// Helpers of the plot tests: pattern tables built from a few lines, screens
// drawn on a fresh plot console, the display run with a config.dat of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nec/pattern.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace plottest {

// One pattern line: theta and phi in degrees, the vertical field value.
struct Line {
  float theta = 0;
  float phi = 0;
  float vertical = 0;
};

// On the heap, so that a read past the value table's end is seen by the
// address sanitizer.
std::unique_ptr<nec::PatternTable> tableOf(const std::vector<Line>& lines);

// The table of lines with the statistics summarisePattern derives.
std::unique_ptr<nec::PatternTable> summarisedTableOf(const std::vector<Line>& lines);

// The screen after `draw` ran on a console in the plot mode.
platform::Screen plotScreenAfter(const std::function<void(platform::Console&)>& draw);

// The bytes that the printer dump sends for the plot screen after `draw`,
// collected in "printer.prn" in the working directory.
std::vector<std::uint8_t> dumpAfter(const std::function<void(platform::Console&)>& draw);

// A polyline through pixel vertices, drawn on a plot screen.
platform::Screen polylineScreen(const std::vector<platform::Point>& vertices, int colour);

// Where a pattern point straight up, right, down or left of the centre lies.
enum class Towards { up, right, down, left };
platform::Point pixelTowards(Towards direction, double radius);
inline constexpr platform::Point centre{320, 240};

// A pattern of twelve blocks (phi 0 to 330 in steps of 30), each with theta
// 0 to 180 in steps of 10 (N = 18), lobed towards theta 90 and phi 0.
std::vector<Line> lobedPattern();

// The results of a display run: the screen it left, and whether a key made
// it return (rather than the key script running out while it waited).
struct DisplayRun {
  platform::Screen screen;
  bool returned = false;
  std::string trace;  // the config's trace after the run
};

// Runs the plot display in the working directory with "config.dat" naming
// `trace`, the keys of a script, and the printer port writing to
// `printerFile` (without one, nowhere).
DisplayRun runDisplay(nec::PatternTable& table, const std::string& trace, const std::string& keys,
                      std::optional<std::string> printerFile = std::nullopt);

// Writes "config.dat" in the working directory with `trace` on its line.
void writeConfig(const std::string& trace);

}  // namespace plottest
