#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plot_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Dot = std::pair<int, int>;  // column, row

struct Decoded {
  int status = -1;
  std::optional<plottest::Picture> page;
};

// Runs escp2png on the stream in the working directory.
Decoded decode(const Bytes& stream) {
  std::ofstream("stream.prn", std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.data()),
             static_cast<std::streamsize>(stream.size()));
  std::filesystem::remove("page.png");
  const int result =
      std::system((std::string("'") + ESCP2PNG + "' stream.prn page.png 2>/dev/null").c_str());
  Decoded decoded;
  decoded.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  if (std::filesystem::exists("page.png")) decoded.page = plottest::readPng("page.png", 1);
  return decoded;
}

std::set<Dot> dotsOf(const plottest::Picture& page) {
  std::set<Dot> dots;
  for (int row = 0; row < page.height; ++row) {
    for (int column = 0; column < page.width; ++column) {
      const std::uint8_t sample = page.samples[static_cast<std::size_t>(row * page.width + column)];
      if (sample == 0) dots.insert({column, row});
    }
  }
  return dots;
}

Bytes withZeros(Bytes stream, std::size_t zeros) {
  stream.insert(stream.end(), zeros, 0);
  stream.push_back(0x01);
  return stream;
}

// One pixel row per 1/216 inch of feed, pins 3 rows apart with the top pin
// (bit 2^7) on the head's row; one pixel column per bit-image column.
TEST(Escp2png, PinsColumnsAndLineFeeds) {
  struct Case {
    const char* name;
    Bytes stream;
    int width, height;
    std::set<Dot> dots;
  };
  const std::vector<Case> cases{
      {"the lowest bit drives the lowest pin", {27, 'K', 1, 0, 0x01}, 1, 22, {{0, 21}}},
      {"the highest bit the top pin", {27, 'K', 1, 0, 0x80}, 1, 22, {{0, 0}}},
      {"every pin",
       {27, 'K', 1, 0, 0xff},
       1,
       22,
       {{0, 0}, {0, 3}, {0, 6}, {0, 9}, {0, 12}, {0, 15}, {0, 18}, {0, 21}}},
      {"a line feed is 1/6 inch until told otherwise", {10, 27, 'K', 1, 0, 0x80}, 1, 58, {{0, 36}}},
      {"ESC 3 6 and two line feeds",
       {27, '3', 6, 13, 10, 10, 27, 'K', 2, 0, 0, 0x80},
       2,
       34,
       {{1, 12}}},
      {"the count is low byte first", withZeros({27, 'K', 2, 1}, 257), 258, 22, {{257, 21}}},
      {"a carriage return goes back to column 0",
       {27, 'K', 1, 0, 0x80, 13, 27, 'K', 1, 0, 0x01},
       1,
       22,
       {{0, 0}, {0, 21}}},
      {"without one the columns go on",
       {27, 'K', 1, 0, 0x80, 27, 'K', 1, 0, 0x01},
       2,
       22,
       {{0, 0}, {1, 21}}},
  };
  for (const Case& c : cases) {
    const plottest::ScratchDirectory scratch;
    const Decoded decoded = decode(c.stream);
    EXPECT_EQ(decoded.status, 0) << c.name;
    ASSERT_TRUE(decoded.page) << c.name;
    EXPECT_EQ(decoded.page->width, c.width) << c.name;
    EXPECT_EQ(decoded.page->height, c.height) << c.name;
    EXPECT_EQ(dotsOf(*decoded.page), c.dots) << c.name;
  }
}

// What is not understood is skipped and shows in the status; the page is
// still drawn. No page at all is status 2.
TEST(Escp2png, StatusTellsWhatWasNotUnderstood) {
  struct Case {
    const char* name;
    Bytes stream;
    int status;
    std::set<Dot> dots;
  };
  const std::vector<Case> cases{
      {"text", {'A', 'B', 27, 'K', 1, 0, 0x80}, 1, {{0, 0}}},
      {"an unknown command", {27, '@', 27, 'K', 1, 0, 0x80}, 1, {{0, 0}}},
      {"bit image cut short", {27, 'K', 3, 0, 0x80}, 1, {{0, 0}}},
      {"ESC 3 without its number", {27, '3'}, 1, {}},
      {"a lone ESC", {27}, 1, {}},
      {"nothing", {}, 0, {}},
  };
  for (const Case& c : cases) {
    const plottest::ScratchDirectory scratch;
    const Decoded decoded = decode(c.stream);
    EXPECT_EQ(decoded.status, c.status) << c.name;
    ASSERT_TRUE(decoded.page) << c.name;
    EXPECT_EQ(dotsOf(*decoded.page), c.dots) << c.name;
  }

  const plottest::ScratchDirectory scratch;
  const int missing =
      std::system((std::string("'") + ESCP2PNG + "' missing.prn page.png 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(missing), 2);
  EXPECT_FALSE(std::filesystem::exists("page.png"));
}

// The page of a real hard copy is the screen's printed colours turned a
// quarter turn counter-clockwise: screen row y is page column y - 10, and
// the screen columns come down the page from right to left, three rows
// apart within a band of 12 rows.
TEST(Escp2png, TheHardCopyIsTheScreenTurnedCounterClockwise) {
  const plottest::ScratchDirectory scratch;
  auto table = plottest::summarisedTableOf(plottest::lobedPattern());
  const plottest::DisplayRun run = plottest::runDisplay(*table, "both", "P", "printer.prn");
  const Decoded decoded = decode(plottest::fileBytes("printer.prn"));
  EXPECT_EQ(decoded.status, 0);
  ASSERT_TRUE(decoded.page);
  EXPECT_EQ(decoded.page->width, 460);
  EXPECT_EQ(decoded.page->height, 190 * 12 + 22);

  std::set<Dot> expected;
  for (int y = 10; y <= 469; ++y) {
    for (int x = 0; x <= 542; ++x) {
      const int colour = run.screen.pixel(x, y);
      if (colour != 5 && colour != 14 && colour != 15) continue;
      const int band = 150 - (x + 27) / 3 + 39;  // 0 for the band of columns 540 to 542
      const int pin = (x + 27) % 3;              // 0 for the band's left column
      expected.insert({y - 10, 12 * band + 6 + 3 * (7 - pin)});
    }
  }
  EXPECT_GT(expected.size(), 5000u);
  EXPECT_TRUE(dotsOf(*decoded.page) == expected);
}

}  // namespace
