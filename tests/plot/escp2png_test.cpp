#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lobedeck/lobedeck.h"
#include "platform/headless/headless.h"
#include "plot_support.h"
#include "tests/support/image.h"
#include "tests/support/paths.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A dot on paper: its bit-image column (1/60 inch) and the feed step (1/216
// inch) of the pin that printed it. It covers its column and one pin pitch,
// 3 steps, down from there.
struct Dot {
  std::int64_t column;
  std::int64_t step;
  auto operator<=>(const Dot&) const = default;
};

// A page: its size in columns and feed steps, and its dots.
struct Paper {
  std::int64_t columns;
  std::int64_t steps;
  std::set<Dot> dots;
};

struct Resolution {
  double across, down;  // dots per inch
};

struct Decoded {
  int status = -1;
  std::optional<support::Image> page;
  std::optional<Resolution> resolution;
};

std::uint32_t bigEndian(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

// The resolution that a PNG file states in its pHYs chunk, in pixels per
// metre, turned into dots per inch.
std::optional<Resolution> resolutionOf(const Bytes& png) {
  constexpr std::size_t signature = 8;
  for (std::size_t at = signature; at + 12 <= png.size();) {
    const std::uint32_t length = bigEndian(png, at);
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    if (type == "pHYs" && length == 9 && at + 8 + length <= png.size()) {
      const bool inMetres = png[at + 16] == 1;
      if (!inMetres) return std::nullopt;
      return Resolution{bigEndian(png, at + 8) * 0.0254, bigEndian(png, at + 12) * 0.0254};
    }
    at += 12 + std::size_t{length};
  }
  return std::nullopt;
}

int run(const std::string& arguments) {
  const int result =
      std::system(("'" + support::builtProgram("escp2png").string() + "' " + arguments).c_str());
  return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}

void writeStream(const Bytes& stream) {
  std::ofstream("stream.prn", std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.data()),
             static_cast<std::streamsize>(stream.size()));
}

// Runs escp2png with `options` on the stream in the working directory.
Decoded decode(const Bytes& stream, const std::string& options = "") {
  writeStream(stream);
  std::filesystem::remove("page.png");
  Decoded decoded;
  decoded.status = run(options + " stream.prn page.png 2>/dev/null");
  if (std::filesystem::exists("page.png")) {
    decoded.page = support::readPng("page.png");
    decoded.resolution = resolutionOf(support::bytesOf("page.png"));
  }
  return decoded;
}

bool isBlack(const support::Image& picture, std::int64_t x, std::int64_t y) {
  return picture.at(static_cast<int>(x), static_cast<int>(y)) == 0;
}

// Does pixel `pixel` of a picture at `dpi` overlap the paper from `from` to
// `to`, counted in units of 1/unitsPerInch inch?
bool overlaps(std::int64_t pixel, int dpi, std::int64_t from, std::int64_t to, int unitsPerInch) {
  return pixel * unitsPerInch < to * dpi && from * dpi < (pixel + 1) * unitsPerInch;
}

// Which places of a paper hold a dot: a grid over the dots' extent, looked
// up for every pixel of a page.
class DotGrid {
 public:
  explicit DotGrid(const std::set<Dot>& dots) {
    if (dots.empty()) return;
    first_ = *dots.begin();
    Dot last = first_;
    for (const Dot& dot : dots) {
      first_.step = std::min(first_.step, dot.step);
      last.step = std::max(last.step, dot.step);
    }
    last.column = dots.rbegin()->column;
    columns_ = last.column - first_.column + 1;
    steps_ = last.step - first_.step + 1;
    held_.assign(static_cast<std::size_t>(columns_ * steps_), false);
    for (const Dot& dot : dots) held_[index(dot.column, dot.step)] = true;
  }

  bool has(std::int64_t column, std::int64_t step) const {
    const std::int64_t c = column - first_.column;
    const std::int64_t s = step - first_.step;
    return c >= 0 && c < columns_ && s >= 0 && s < steps_ && held_[index(column, step)];
  }

 private:
  std::size_t index(std::int64_t column, std::int64_t step) const {
    return static_cast<std::size_t>((column - first_.column) * steps_ + step - first_.step);
  }

  Dot first_{0, 0};
  std::int64_t columns_ = 0;
  std::int64_t steps_ = 0;
  std::vector<bool> held_;
};

// The dots that pixel (x, y) of a picture at `dpi` lies on, into `under`.
void dotsUnder(const DotGrid& dots, int dpi, std::int64_t x, std::int64_t y,
               std::vector<Dot>& under) {
  under.clear();
  for (std::int64_t column = x * 60 / dpi - 1; column <= (x + 1) * 60 / dpi + 1; ++column) {
    for (std::int64_t step = y * 216 / dpi - 3; step <= (y + 1) * 216 / dpi + 1; ++step) {
      if (dots.has(column, step) && overlaps(x, dpi, column, column + 1, 60) &&
          overlaps(y, dpi, step, step + 3, 216)) {
        under.push_back({column, step});
      }
    }
  }
}

// Does the centre of pixel (x, y) lie on one of the dots, each covering
// (column, column + 1] / 60 inch across and (step, step + 3] / 216 down? (A
// centre on the edge between two dots belongs to the first.)
bool centreOnSomeDot(const std::vector<Dot>& dots, int dpi, std::int64_t x, std::int64_t y) {
  return std::any_of(dots.begin(), dots.end(), [&](const Dot& dot) {
    return 2 * dot.column * dpi < (2 * x + 1) * 60 &&
           (2 * x + 1) * 60 <= 2 * (dot.column + 1) * dpi &&
           2 * dot.step * dpi < (2 * y + 1) * 216 && (2 * y + 1) * 216 <= 2 * (dot.step + 3) * dpi;
  });
}

// The pixels of a length on paper in units of 1/unitsPerInch inch, the
// nearest whole number.
std::int64_t pixelsOf(std::int64_t length, int dpi, int unitsPerInch) {
  return std::max<std::int64_t>(1, std::llround(double(length) * dpi / unitsPerInch));
}

// Empty when the picture, drawn at `dpi` both ways, shows the paper: its
// size is the paper's to the nearest pixel, every pixel whose centre lies on
// a dot is black, every dot has a black pixel on it, and every black pixel
// lies on a dot.
std::string paperDifference(const support::Image& picture, int dpi, const Paper& paper) {
  const std::int64_t width = pixelsOf(paper.columns, dpi, 60);
  const std::int64_t height = pixelsOf(paper.steps, dpi, 216);
  if (picture.width != width || picture.height != height) {
    return "picture " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
           ", paper " + std::to_string(width) + " x " + std::to_string(height);
  }
  const DotGrid dots(paper.dots);
  std::set<Dot> seen;
  std::vector<Dot> under;
  for (std::int64_t y = 0; y < height; ++y) {
    for (std::int64_t x = 0; x < width; ++x) {
      dotsUnder(dots, dpi, x, y, under);
      if (!isBlack(picture, x, y)) {
        if (centreOnSomeDot(under, dpi, x, y)) {
          return "pixel " + std::to_string(x) + ", " + std::to_string(y) + " is white on a dot";
        }
        continue;
      }
      if (under.empty()) {
        return "pixel " + std::to_string(x) + ", " + std::to_string(y) + " is black off the dots";
      }
      seen.insert(under.begin(), under.end());
    }
  }
  for (const Dot& dot : paper.dots) {
    if (!seen.count(dot)) {
      return "no black pixel on column " + std::to_string(dot.column) + " step " +
             std::to_string(dot.step);
    }
  }
  return {};
}

Bytes withZeros(Bytes stream, std::size_t zeros) {
  stream.insert(stream.end(), zeros, 0);
  stream.push_back(0x01);
  return stream;
}

// Columns of 1/60 inch, feed steps of 1/216 inch, pins 3 steps apart with the
// top pin (bit 2^7) on the head's step; the head's 8 pins reach 24 steps
// down. The picture shows this paper at one resolution both ways, and says
// which.
TEST(Escp2png, PinsColumnsAndLineFeeds) {
  struct Case {
    const char* name;
    Bytes stream;
    Paper paper;
  };
  const std::vector<Case> cases{
      {"the lowest bit drives the lowest pin", {27, 'K', 1, 0, 0x01}, {1, 24, {{0, 21}}}},
      {"the highest bit the top pin", {27, 'K', 1, 0, 0x80}, {1, 24, {{0, 0}}}},
      {"every pin",
       {27, 'K', 1, 0, 0xff},
       {1, 24, {{0, 0}, {0, 3}, {0, 6}, {0, 9}, {0, 12}, {0, 15}, {0, 18}, {0, 21}}}},
      {"a line feed is 1/6 inch until told otherwise",
       {10, 27, 'K', 1, 0, 0x80},
       {1, 60, {{0, 36}}}},
      {"ESC 3 6 and two line feeds",
       {27, '3', 6, 13, 10, 10, 27, 'K', 2, 0, 0, 0x80},
       {2, 36, {{1, 12}}}},
      {"the count is low byte first", withZeros({27, 'K', 2, 1}, 257), {258, 24, {{257, 21}}}},
      {"a carriage return goes back to column 0",
       {27, 'K', 1, 0, 0x80, 13, 27, 'K', 1, 0, 0x01},
       {1, 24, {{0, 0}, {0, 21}}}},
      {"without one the columns go on",
       {27, 'K', 1, 0, 0x80, 27, 'K', 1, 0, 0x01},
       {2, 24, {{0, 0}, {1, 21}}}},
  };
  struct Setting {
    const char* options;
    int dpi;
  };
  const std::vector<Setting> settings{
      {"", 216}, {"--dpi 180", 180}, {"--dpi 72", 72}, {"--dpi 20", 20}};
  for (const Setting& setting : settings) {
    for (const Case& c : cases) {
      const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
      const Decoded decoded = decode(c.stream, setting.options);
      const std::string name = std::string(c.name) + " at " + std::to_string(setting.dpi) + " dpi";
      EXPECT_EQ(decoded.status, 0) << name;
      ASSERT_TRUE(decoded.page) << name;
      EXPECT_EQ(paperDifference(*decoded.page, setting.dpi, c.paper), "") << name;
      ASSERT_TRUE(decoded.resolution) << name;
      // The file holds whole pixels per metre.
      EXPECT_NEAR(decoded.resolution->across, setting.dpi, 0.0254 / 2) << name;
      EXPECT_NEAR(decoded.resolution->down, setting.dpi, 0.0254 / 2) << name;
    }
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
    const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
    const Decoded decoded = decode(c.stream);
    EXPECT_EQ(decoded.status, c.status) << c.name;
    ASSERT_TRUE(decoded.page) << c.name;
    EXPECT_EQ(paperDifference(*decoded.page, 216, {1, 24, c.dots}), "") << c.name;
  }

  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  EXPECT_EQ(run("missing.prn page.png 2>/dev/null"), 2);
  EXPECT_FALSE(std::filesystem::exists("page.png"));
}

// A page that does not fit on the disk (here a file-size limit) is not
// written at all, and standard error holds escp2png's own line only.
TEST(Escp2png, APageThatDoesNotFitIsNotWrittenAndSaysSoInOneLine) {
  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  writeStream({27, 'K', 1, 0, 0x80});
  // Standard error goes to a pipe, which the limit does not bind.
  const int result =
      std::system(("bash -c \"(ulimit -f 0 && exec '" + support::builtProgram("escp2png").string() +
                   "' stream.prn page.png) 2>&1 | cat >errors.txt; "
                   "exit \\${PIPESTATUS[0]}\"")
                      .c_str());
  EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 2) << "status " << result;
  EXPECT_EQ(support::contentOf("errors.txt"), "escp2png: cannot write page.png\n");
  EXPECT_FALSE(std::filesystem::exists("page.png"));
}

// The resolution is a whole number of dots per inch within the range the
// usage line gives; anything else draws nothing.
TEST(Escp2png, TheResolutionIsChecked) {
  struct Case {
    const char* arguments;
    int status;
  };
  const std::vector<Case> cases{
      {"--dpi 20 stream.prn page.png", 0},
      {"--dpi 1200 stream.prn page.png", 0},
      {"--dpi 19 stream.prn page.png", 2},
      {"--dpi 1201 stream.prn page.png", 2},
      {"--dpi 0 stream.prn page.png", 2},
      {"--dpi -216 stream.prn page.png", 2},
      {"--dpi 21.6 stream.prn page.png", 2},
      {"--dpi 216x stream.prn page.png", 2},
      {"--dpi '' stream.prn page.png", 2},
      {"--dpi stream.prn page.png", 2},
      {"--dots 216 stream.prn page.png", 2},
      {"stream.prn page.png --dpi 216", 2},
      {"stream.prn", 2},
      {"", 2},
  };
  for (const Case& c : cases) {
    const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
    writeStream({27, 'K', 1, 0, 0x80});
    EXPECT_EQ(run(std::string(c.arguments) + " 2>/dev/null"), c.status) << c.arguments;
    EXPECT_EQ(std::filesystem::exists("page.png"), c.status == 0) << c.arguments;
  }
}

// The page of a real hard copy is the screen's printed colours turned a
// quarter turn counter-clockwise: screen row y is paper column y - 10, and
// the screen columns come down the paper from right to left, three feed
// steps apart within a band of 12 steps. The plot's copy adds below them
// the corner of the peak block upright, screen column x - 440 on paper
// column x - 440 and screen row y three feed steps a row down, in 10 passes
// of 24 steps. The 460 columns are 7 2/3 inches wide; the 190 bands and the
// head below the last are 10 2/3 inches tall, 11 7/9 with the passes.
enum class Copy { screen, plot };

Paper hardCopyOf(const platform::Screen& screen, Copy copy) {
  const int passes = copy == Copy::plot ? 10 : 0;
  Paper paper{460, 190 * 12 + passes * 24 + 24, {}};
  const auto printed = [&](int x, int y) {
    const int colour = screen.pixel(x, y);
    return colour == 5 || colour == 14 || colour == 15;
  };
  for (int y = 10; y <= 469; ++y) {
    for (int x = 0; x <= 542; ++x) {
      if (!printed(x, y)) continue;
      const int band = 150 - (x + 27) / 3 + 39;  // 0 for the band of columns 540 to 542
      const int pin = (x + 27) % 3;              // 0 for the band's left column
      paper.dots.insert({y - 10, 12 * band + 6 + 3 * (7 - pin)});
    }
  }
  for (int y = 0; y < passes * 8; ++y) {
    for (int x = 440; x < 640; ++x) {
      if (printed(x, y)) paper.dots.insert({x - 440, 190 * 12 + 12 + 3 * y});
    }
  }
  return paper;
}

// The page that escp2png draws from the copy in `printerFile` is the hard
// copy of `screen`, with at least `dots` dots.
void expectHardCopyOf(const platform::Screen& screen, const std::string& printerFile,
                      std::size_t dots, Copy copy) {
  const Decoded decoded = decode(support::bytesOf(printerFile));
  EXPECT_EQ(decoded.status, 0);
  ASSERT_TRUE(decoded.page);
  EXPECT_EQ(decoded.page->width, 1656);
  EXPECT_EQ(decoded.page->height, copy == Copy::plot ? 2544 : 2304);
  const Paper paper = hardCopyOf(screen, copy);
  EXPECT_GT(paper.dots.size(), dots);
  EXPECT_EQ(paperDifference(*decoded.page, 216, paper), "");
}

TEST(Escp2png, TheHardCopyIsTheScreenTurnedCounterClockwise) {
  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  auto table = plottest::summarisedTableOf(plottest::lobedPattern());
  // Gains for the peak block.
  table->patternLines = static_cast<int>(table->nextIndex) - 1;
  for (int i = 1; i <= table->patternLines; ++i) {
    table->gains[static_cast<int>(nec::Gain::total)][i] =
        20 * std::log10(table->value(nec::verticalColumn, i));
  }
  const plottest::DisplayRun run = plottest::runDisplay(*table, "both", "P", "printer.prn");
  expectHardCopyOf(run.screen, "printer.prn", 5000, Copy::plot);
  EXPECT_GT(hardCopyOf(run.screen, Copy::plot).dots.size(),
            hardCopyOf(run.screen, Copy::screen).dots.size())
      << "the table's peak block is printed";
}

// lobedeck's sweep page goes to the printer as the plot does: the same dump
// of its grid, its SWR and resistance curves and its texts. A printer that
// refuses it is said on the prompt row, and the page stays.
TEST(Escp2png, TheSweepPageIsPrintedAsThePlotIs) {
  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  plottest::writeConfig({.trace = "vp"});
  const std::string sweep = (support::examplesFolder() / "yagi-sweep-nec2c.out").string();
  platform::headless::Session printed(support::keysOf("4P"), "printer.prn");
  EXPECT_EQ(printed.run(lobedeck::runLobedeck, sweep), 0);
  ASSERT_EQ(printed.screen().mode, platform::ScreenMode::plot);
  EXPECT_EQ(support::bytesOf("printer.prn").size(), 89490u);
  expectHardCopyOf(printed.screen(), "printer.prn", 3000, Copy::screen);

  platform::headless::Session refused(support::keysOf("4P"), "/dev/full");
  EXPECT_EQ(refused.run(lobedeck::runLobedeck, sweep), 0);
  EXPECT_EQ(refused.screen().rowText(30).substr(0, 29),
            "Stampante non pronta" + std::string(9, ' '));
  EXPECT_EQ(support::pixelDifference(refused.screen(), printed.screen(), 0, 463), "");
}

// A circle on the screen is printed 1/60 inch per screen row across the
// paper and 12/216 inch per three screen columns down it, so on paper it is
// 60/54 times as tall as wide. The picture shows it in those inches at
// every resolution, measured by the resolution the picture states.
TEST(Escp2png, ACircleKeepsItsSizeOnPaper) {
  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  constexpr int radius = 150;
  const Bytes dump = plottest::dumpAfter([](platform::Console& console) {
    console.drawCircle({320, 240}, radius, 15);
  });
  const double across = (2 * radius + 1) / 60.0;
  const double down = (2 * radius + 1) * 12 / 3 / 216.0;
  for (const char* options : {"", "--dpi 180", "--dpi 300", "--dpi 72"}) {
    const Decoded decoded = decode(dump, options);
    EXPECT_EQ(decoded.status, 0) << options;
    ASSERT_TRUE(decoded.page && decoded.resolution) << options;
    const support::Image& page = *decoded.page;
    int left = page.width, right = -1, top = page.height, bottom = -1;
    for (int y = 0; y < page.height; ++y) {
      for (int x = 0; x < page.width; ++x) {
        if (!isBlack(page, x, y)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, left) << options;
    EXPECT_NEAR((right - left + 1) / decoded.resolution->across, across, across / 100) << options;
    EXPECT_NEAR((bottom - top + 1) / decoded.resolution->down, down, down / 100) << options;
  }
}

}  // namespace
