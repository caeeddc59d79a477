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
// The peak block's corner, columns 56 to 80 and rows 1 to 5 of the screen:
// 200 pixels across, 80 down, eight rows a pass.
constexpr int passes = 10;
constexpr std::size_t passSize = 5 + 4 + 200 + 2;

// The dump of a screen without a printed pixel: every band announces its
// line spacing and 460 columns, all zero, every pass of the corner its line
// spacing and 200 columns.
Bytes emptyDump() {
  Bytes stream;
  const auto add = [&](const Bytes& head, std::size_t columns) {
    stream.insert(stream.end(), head.begin(), head.end());
    stream.insert(stream.end(), columns, 0);
    stream.insert(stream.end(), {13, 10});
  };
  for (int i = 0; i < bands; ++i) add({27, '3', 6, 13, 10, 27, 'K', 204, 1}, 460);
  for (int i = 0; i < passes; ++i) add({27, '3', 12, 13, 10, 27, 'K', 200, 0}, 200);
  return stream;
}

// Where column byte `column` (from 0) of band `band` (0 for k = 150) stands;
// the passes of the corner follow band 189 as bands 190 to 199.
std::size_t columnByte(int band, int column) {
  const auto offset = [column](std::size_t size, int index) {
    return static_cast<std::size_t>(index) * size + 9 + static_cast<std::size_t>(column);
  };
  if (band < bands) return offset(bandSize, band);
  return bands * bandSize + offset(passSize, band - bands);
}

// Empty when the streams agree, else the first byte that differs.
std::string byteDifference(const Bytes& actual, const Bytes& expected) {
  if (actual.size() != expected.size()) {
    return std::to_string(actual.size()) + " bytes, expected " + std::to_string(expected.size());
  }
  constexpr std::size_t bandBytes = bands * bandSize;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      const std::string where =
          i < bandBytes ? "band " + std::to_string(i / bandSize) + " byte " + std::to_string(i % bandSize)
                        : "pass " + std::to_string((i - bandBytes) / passSize) + " byte " +
                              std::to_string((i - bandBytes) % passSize);
      return where + " is " + std::to_string(actual[i]) + ", expected " + std::to_string(expected[i]);
    }
  }
  return {};
}

struct Pixel {
  int x, y, colour;
};

Bytes dumpOf(const std::vector<Pixel>& pixels) {
  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  return plottest::dumpAfter([&](platform::Console& console) {
    for (const Pixel& p : pixels) console.drawPoint({double(p.x), double(p.y)}, p.colour);
  });
}

TEST(PrinterDump, PixelsBecomeColumnBytes) {
  struct Printed {
    int band, column, value;
  };
  struct Case {
    const char* name;
    std::vector<Pixel> pixels;
    std::vector<Printed> printed;
  };
  const std::vector<Case> cases{
      {"an empty screen", {}, {}},
      // Row 10 right of column 439 is in the corner too, on the third pin
      // of its second pass.
      {"the band's left column is the lowest pin", {{540, 10, 15}}, {{0, 0, 1}, {191, 100, 32}}},
      {"its right column the third", {{542, 10, 15}}, {{0, 0, 4}, {191, 102, 32}}},
      {"all three",
       {{540, 10, 5}, {541, 10, 14}, {542, 10, 15}},
       {{0, 0, 7}, {191, 100, 32}, {191, 101, 32}, {191, 102, 32}}},
      {"the last printed row", {{541, 469, 14}}, {{0, 459, 2}}},
      {"the next band to the left", {{537, 10, 5}}, {{1, 0, 1}, {191, 97, 32}}},
      {"the screen's left edge", {{0, 200, 15}}, {{180, 190, 1}}},
      {"grey and light red never print", {{540, 10, 7}, {541, 10, 12}, {300, 300, 7}}, {}},
      {"other colours neither", {{540, 20, 1}, {540, 21, 4}, {540, 22, 13}}, {}},
      {"right of column 542, above row 10 and below row 469, outside the corner",
       {{543, 100, 15}, {639, 100, 15}, {439, 9, 15}, {540, 470, 15}, {540, 479, 15}},
       {}},
      {"the corner's top left pixel is the top pin", {{440, 0, 15}}, {{190, 0, 128}}},
      {"its bottom right one the lowest pin of the last pass", {{639, 79, 14}}, {{199, 199, 1}}},
      {"a pass takes eight rows", {{441, 7, 5}, {441, 8, 5}}, {{190, 1, 1}, {191, 1, 128}}},
      {"above row 10 the corner prints what the bands leave out",
       {{540, 9, 15}, {542, 12, 5}},
       {{191, 100, 64}, {0, 2, 4}, {191, 102, 8}}},
      {"the corner prints its colours only", {{500, 40, 7}, {500, 41, 12}}, {}},
  };
  for (const Case& c : cases) {
    Bytes expected = emptyDump();
    ASSERT_EQ(expected.size(), 91600u);
    for (const Printed& p : c.printed)
      expected[columnByte(p.band, p.column)] = std::uint8_t(p.value);
    EXPECT_EQ(byteDifference(dumpOf(c.pixels), expected), "") << c.name;
  }
}

TEST(PrinterDump, AFailingPrinterEndsTheDumpWithFalse) {
  for (const char* path : {"/dev/full", "/nonexistent/printer.prn"}) {
    platform::headless::Session session({}, path);
    session.console().setMode(platform::ScreenMode::plot);
    EXPECT_FALSE(dumpScreenToPrinter(session.console())) << path;
  }
}

}  // namespace
}  // namespace lobedeck
