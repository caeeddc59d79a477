#pragma once
// Helpers of the plot tests: pattern tables built from a few lines, screens
// drawn on a fresh plot console, the display run with a config.dat of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lobedeck/printer_dump.h"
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

// A line of the pattern proper with its three gains, dBi; its fields are
// the amplitudes of the vertical and horizontal gains.
struct GainLine {
  float theta = 0;
  float phi = 0;
  float vertical = -999.99f;
  float horizontal = -999.99f;
  float total = 0;
};

// The table of the lines, all of them the pattern proper, summarised; with
// the texts of a listing around them.
std::unique_ptr<nec::PatternTable> gainTableOf(const std::vector<GainLine>& lines);

// Lines at `theta` for phi from 0 in steps of `phiStep` below 360, the gains
// of each from `line`, given its phi.
std::vector<GainLine> coneOf(float theta, int phiStep, const std::function<GainLine(int)>& line);

// Gives the table the texts of a listing: impedance 73.215 + j 42.5,
// 145 MHz, and a normalised gain of 7.25 dBi.
void giveListingTexts(nec::PatternTable& table);

// The table of lines with the statistics summarisePattern derives.
std::unique_ptr<nec::PatternTable> summarisedTableOf(const std::vector<Line>& lines);

// The screen after `draw` ran on a console in the plot mode.
platform::Screen plotScreenAfter(const std::function<void(platform::Console&)>& draw);

// The bytes that `dump` (the printer dump of the screen by default) sends
// for the plot screen after `draw`, collected in "printer.prn" in the
// working directory.
std::vector<std::uint8_t> dumpAfter(
    const std::function<void(platform::Console&)>& draw,
    bool (*dump)(platform::Console&) = lobedeck::dumpScreenToPrinter);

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

// The five lines of a "config.dat".
struct PlotConfig {
  std::string type = "polar";
  std::string trace = "both";
  std::string kind = "VRP";
  std::string path = "plots/";
  std::string extension = "png";
};

// Runs the plot display of the listing "listing.out" in the working
// directory with "config.dat" saying `config`, the keys of a script, and
// the printer port writing to `printerFile` (without one, nowhere).
DisplayRun runDisplayWith(nec::PatternTable& table, const PlotConfig& config,
                          const std::string& keys,
                          std::optional<std::string> printerFile = std::nullopt);

// The polar plot of the elevation pattern, as it has always been, of `trace`.
DisplayRun runDisplay(nec::PatternTable& table, const std::string& trace, const std::string& keys,
                      std::optional<std::string> printerFile = std::nullopt);

// Writes "config.dat" in the working directory.
void writeConfig(const PlotConfig& config);

}  // namespace plottest
