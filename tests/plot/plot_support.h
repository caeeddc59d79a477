#pragma once
// Helpers of the plot tests: pattern tables built from a few lines, screens
// drawn on a fresh plot console, a scratch working directory, PNG files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../platform/scratch_folder.h"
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

// Empty when both screens hold the same pixels in the rows top to bottom,
// else the first pixel that differs and how many do.
std::string pixelDifference(const platform::Screen& actual, const platform::Screen& expected,
                            int top = 0, int bottom = 479);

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
// `trace`, the keys of a script, and the printer port at `printerPath`.
DisplayRun runDisplay(nec::PatternTable& table, const std::string& trace, const std::string& keys,
                      const std::string& printerPath = "/dev/null");

// Makes a fresh directory the working directory while it lives.
class ScratchDirectory : public platform::ScratchFolder {
 public:
  ScratchDirectory() : ScratchFolder("plot-test", Enter::yes) {}
};

// Writes "config.dat" in the working directory with `trace` on its line.
void writeConfig(const std::string& trace);

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path);

// A PNG file read as 8-bit channels: 1 per pixel (grey) or 3 (RGB).
struct Picture {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<std::uint8_t> samples;
};
std::optional<Picture> readPng(const std::filesystem::path& path, int channels);

}  // namespace plottest
