#include "lobedeck/printer_dump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "plot_support.h"
#include "tests/support/scratch_folder.h"

namespace lobedeck {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int bands = 190;
constexpr std::size_t bandSize = 5 + 4 + 460 + 2;

// The dump of a screen without a printed pixel: every band announces its
// line spacing and 460 columns, all zero.
Bytes emptyDump() {
  const Bytes band{27, '3', 6, 13, 10, 27, 'K', 204, 1};
  Bytes stream;
  for (int i = 0; i < bands; ++i) {
    stream.insert(stream.end(), band.begin(), band.end());
    stream.insert(stream.end(), 460, 0);
    stream.insert(stream.end(), {13, 10});
  }
  return stream;
}

// Where column byte `column` (from 0) of band `band` (0 for k = 150) stands.
std::size_t columnByte(int band, int column) {
  return static_cast<std::size_t>(band) * bandSize + 9 + static_cast<std::size_t>(column);
}

// Empty when the streams agree, else the first byte that differs.
std::string byteDifference(const Bytes& actual, const Bytes& expected) {
  if (actual.size() != expected.size()) {
    return std::to_string(actual.size()) + " bytes, expected " + std::to_string(expected.size());
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      return "band " + std::to_string(i / bandSize) + " byte " + std::to_string(i % bandSize) +
             " is " + std::to_string(actual[i]) + ", expected " + std::to_string(expected[i]);
    }
  }
  return {};
}

struct Pixel {
  int x, y, colour;
};

Bytes dumpOf(const std::vector<Pixel>& pixels,
             bool (*dump)(platform::Console&) = dumpScreenToPrinter) {
  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  return plottest::dumpAfter(
      [&](platform::Console& console) {
        for (const Pixel& p : pixels) console.drawPoint({double(p.x), double(p.y)}, p.colour);
      },
      dump);
}

// A column byte that prints something: of band (or pass) `at`, column
// `column` (from 0).
struct Printed {
  int at, column, value;
};

struct DumpCase {
  const char* name;
  std::vector<Pixel> pixels;
  std::vector<Printed> printed;
};

TEST(PrinterDump, PixelsBecomeColumnBytes) {
  const std::vector<DumpCase> cases{
      {"an empty screen", {}, {}},
      {"the band's left column is the lowest pin", {{540, 10, 15}}, {{0, 0, 1}}},
      {"its right column the third", {{542, 10, 15}}, {{0, 0, 4}}},
      {"all three", {{540, 10, 5}, {541, 10, 14}, {542, 10, 15}}, {{0, 0, 7}}},
      {"the last printed row", {{541, 469, 14}}, {{0, 459, 2}}},
      {"the next band to the left", {{537, 10, 5}}, {{1, 0, 1}}},
      {"the screen's left edge", {{0, 200, 15}}, {{180, 190, 1}}},
      {"grey and light red never print", {{540, 10, 7}, {541, 10, 12}, {300, 300, 7}}, {}},
      {"other colours neither", {{540, 20, 1}, {540, 21, 4}, {540, 22, 13}}, {}},
      {"right of column 542, above row 10 and below row 469",
       {{543, 100, 15}, {639, 100, 15}, {540, 9, 15}, {540, 470, 15}, {540, 479, 15}},
       {}},
  };
  for (const DumpCase& c : cases) {
    Bytes expected = emptyDump();
    ASSERT_EQ(expected.size(), 89490u);
    for (const Printed& p : c.printed) expected[columnByte(p.at, p.column)] = std::uint8_t(p.value);
    EXPECT_EQ(byteDifference(dumpOf(c.pixels), expected), "") << c.name;
  }
}

// The plot's hard copy: the screen's dump, then the corner of the peak
// block, columns 440 to 639 and rows 0 to 79 of the screen, in 10 passes of
// 200 columns, each a line spacing of 12/216 inch, a line end, a bit-image
// header, the columns and a line end; eight screen rows a pass, the top row
// on the top pin (bit 128).
TEST(PrinterDump, ThePlotsCopyAddsThePeakBlocksCorner) {
  constexpr std::size_t passSize = 5 + 4 + 200 + 2;
  const auto passByte = [](int pass, int column) {
    return 89490 + static_cast<std::size_t>(pass) * passSize + 9 + static_cast<std::size_t>(column);
  };
  const std::vector<DumpCase> cases{
      {"an empty screen", {}, {}},
      {"the corner's top left pixel is the top pin", {{440, 0, 15}}, {{0, 0, 128}}},
      {"its bottom right one the lowest pin of the last pass", {{639, 79, 14}}, {{9, 199, 1}}},
      {"a pass takes eight rows", {{441, 7, 5}, {441, 8, 5}}, {{0, 1, 1}, {1, 1, 128}}},
      {"its colours only", {{500, 40, 7}, {500, 41, 12}}, {}},
      {"nothing left of column 440 or below row 79", {{439, 0, 15}, {440, 80, 15}}, {}},
  };
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes screenOnly = dumpOf(c.pixels);
    Bytes expected = screenOnly;
    for (int pass = 0; pass < 10; ++pass) {
      expected.insert(expected.end(), {27, '3', 12, 13, 10, 27, 'K', 200, 0});
      expected.insert(expected.end(), 200, 0);
      expected.insert(expected.end(), {13, 10});
    }
    ASSERT_EQ(expected.size(), 91600u);
    for (const Printed& p : c.printed) expected[passByte(p.at, p.column)] = std::uint8_t(p.value);
    EXPECT_EQ(byteDifference(dumpOf(c.pixels, dumpPlotToPrinter), expected), "");
  }
}

TEST(PrinterDump, AFailingPrinterEndsTheDumpWithFalse) {
  for (const char* path : {"/dev/full", "/nonexistent/printer.prn"}) {
    platform::headless::Session session({}, path);
    session.console().setMode(platform::ScreenMode::plot);
    EXPECT_FALSE(dumpScreenToPrinter(session.console())) << path;
    EXPECT_FALSE(dumpPlotToPrinter(session.console())) << path;
  }
}

}  // namespace
}  // namespace lobedeck
