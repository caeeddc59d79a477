// The plot types and pattern kinds of config.dat on the display: each names
// what is drawn, the peak block stands on every plot, a listing without the
// cut asked for is refused, and S saves the plot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "lobedeck/plot_display.h"
#include "lobedeck/plot_file.h"
#include "platform/png.h"
#include "plot_support.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/screen.h"

namespace lobedeck {
namespace {

namespace fs = std::filesystem;
using platform::Screen;
using plottest::GainLine;
using plottest::PlotConfig;

const std::string promptText = "P to print , <ESC> to exit";

// Theta 0 to 180 and phi 0 to 330 in steps of 30, one lobe of 6 dBi towards
// theta 90, phi 0; the horizontal gain 6 dB below the vertical one.
std::vector<GainLine> lobe() {
  std::vector<GainLine> lines;
  for (int phi = 0; phi < 360; phi += 30) {
    for (int theta = 0; theta <= 180; theta += 30) {
      const double field = std::sin(theta * std::numbers::pi / 180) *
                           (0.6 + 0.4 * std::cos(phi * std::numbers::pi / 180));
      const auto total = static_cast<float>(6 + 20 * std::log10(std::max(field, 1e-3)));
      lines.push_back(
          {static_cast<float>(theta), static_cast<float>(phi), total - 1, total - 7, total});
    }
  }
  return lines;
}

// The same lobe in the plane of phi 0 alone: no azimuth cut.
std::vector<GainLine> onePhi() {
  std::vector<GainLine> lines = lobe();
  std::erase_if(lines, [](const GainLine& line) { return line.phi != 0; });
  return lines;
}

// The lobe in the planes of phi 0 and 180: a cone of two opposite directions.
std::vector<GainLine> phiAndOpposite() {
  std::vector<GainLine> lines = lobe();
  std::erase_if(lines, [](const GainLine& line) { return line.phi != 0 && line.phi != 180; });
  return lines;
}

// The lobe on the horizon alone: a plane of two opposite directions.
std::vector<GainLine> oneTheta() {
  std::vector<GainLine> lines = lobe();
  std::erase_if(lines, [](const GainLine& line) { return line.theta != 90; });
  return lines;
}

std::string promptRow(std::string_view message) {
  return std::string(message) + std::string(53 - message.size(), ' ') + promptText;
}

int countIn(const Screen& screen, int colour, int top, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < 640; ++x) count += screen.pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

// Pixel rows 96 to 431, text rows 7 to 27: the plot without the texts in
// white and yellow above and below it.
constexpr int plotTop = 96;
constexpr int plotBottom = 431;

class PlotKinds : public ::testing::Test {
 protected:
  support::ScratchFolder scratch_{"plot-test", support::ScratchFolder::Enter::yes};
};

TEST_F(PlotKinds, EveryPlotCarriesThePeakBlockInItsCorner) {
  for (const char* type : {"polar", "lpolar", "linear"}) {
    for (const char* kind : {"VRP", "HRP"}) {
      SCOPED_TRACE(std::string(type) + " " + kind);
      auto table = plottest::gainTableOf(lobe());
      const Screen screen =
          plottest::runDisplayWith(*table, {.type = type, .kind = kind}, "").screen;
      EXPECT_EQ(support::textAt(screen, 1, 56, 25), "PEAK 6.00 dBi TOTAL      ");
      EXPECT_EQ(support::textAt(screen, 2, 56, 25), "THETA 90 PHI 0           ");
      EXPECT_EQ(support::textAt(screen, 3, 56, 25), std::string(kind) == "VRP"
                                                        ? "VRP PHI 0                "
                                                        : "HRP THETA 90             ");
      EXPECT_EQ(support::textAt(screen, 4, 56, 4), "F/B ");
      EXPECT_EQ(support::textAt(screen, 5, 56, 15), "-3dB BEAMWIDTH ");
      for (int row = 1; row <= 5; ++row) EXPECT_EQ(screen.cell(row, 56).foreground, 15) << row;
      EXPECT_EQ(support::textAt(screen, 2, 1, 11), "IMPEDANCE= ") << "the result block stays";
      EXPECT_EQ(screen.rowText(30), promptRow(""));
      EXPECT_GT(countIn(screen, platform::colour::yellow, plotTop, plotBottom), 0);
      EXPECT_GT(countIn(screen, platform::colour::white, plotTop, plotBottom), 0);
    }
  }
}

// Words that no menu key writes draw the polar plot of the elevation
// pattern, as before the plot types and kinds took effect.
TEST_F(PlotKinds, OtherWordsDrawThePolarElevationPlot) {
  auto table = plottest::gainTableOf(lobe());
  const Screen polar =
      plottest::runDisplayWith(*table, {.type = "polar", .kind = "VRP"}, "").screen;
  for (const PlotConfig& other :
       {PlotConfig{.type = "bars", .kind = "XRP"}, PlotConfig{.type = "LINEAR", .kind = "hrp"}}) {
    SCOPED_TRACE(other.type);
    EXPECT_EQ(support::screenDifference(plottest::runDisplayWith(*table, other, "").screen, polar),
              "");
  }
}

// A listing without the cut asked for gets the grid, the texts and the
// refusal, never a curve; its other cut is drawn.
TEST_F(PlotKinds, AListingWithoutTheCutAskedForIsRefused) {
  struct Case {
    const char* name;
    std::vector<GainLine> lines;
    const char* refusedKind;
    const char* message;
    const char* drawnKind;
    std::vector<const char*> types = {"polar", "lpolar", "linear"};
  };
  // The polar elevation plot is the one it has always been, which refuses a
  // listing of one theta in its own words.
  const Case cases[] = {
      {"one phi", onePhi(), "HRP", "Diagramma non tracciabile: nessun taglio azimutale", "VRP"},
      {"phi 0 and 180", phiAndOpposite(), "HRP",
       "Diagramma non tracciabile: nessun taglio azimutale", "VRP"},
      {"one theta",
       oneTheta(),
       "VRP",
       "Diagramma non tracciabile: nessun taglio verticale",
       "HRP",
       {"lpolar", "linear"}},
  };
  for (const Case& c : cases) {
    for (const char* type : c.types) {
      SCOPED_TRACE(std::string(c.name) + " " + type);
      auto table = plottest::gainTableOf(c.lines);
      const Screen refused =
          plottest::runDisplayWith(*table, {.type = type, .kind = c.refusedKind}, "").screen;
      EXPECT_EQ(refused.rowText(30), promptRow(c.message));
      EXPECT_GT(countIn(refused, platform::colour::magenta, plotTop, plotBottom), 0) << "the grid";
      EXPECT_EQ(countIn(refused, platform::colour::yellow, plotTop, plotBottom), 0) << "no curve";
      EXPECT_EQ(countIn(refused, platform::colour::white, plotTop, plotBottom), 0) << "no curve";
      EXPECT_EQ(support::textAt(refused, 1, 56, 20), "PEAK 6.00 dBi TOTAL ");
      EXPECT_EQ(refused.rowText(3).find(c.refusedKind), std::string::npos) << "no cut, no figures";

      const Screen drawn =
          plottest::runDisplayWith(*table, {.type = type, .kind = c.drawnKind}, "").screen;
      EXPECT_EQ(drawn.rowText(30), promptRow(""));
      EXPECT_GT(countIn(drawn, platform::colour::yellow, plotTop, plotBottom), 0);
    }
  }
}

TEST_F(PlotKinds, WithoutPatternLinesTheCutsAreRefused) {
  auto table = plottest::gainTableOf(lobe());
  table->patternLines = 0;
  const Screen screen = plottest::runDisplayWith(*table, {.type = "lpolar"}, "").screen;
  EXPECT_EQ(screen.rowText(30), promptRow("Diagramma non tracciabile: nessuna riga di guadagno"));
  EXPECT_EQ(support::textAt(screen, 1, 56, 25), std::string(25, ' ')) << "no peak";
}

// S saves the plot and the display goes on; only the prompt row changes.
class SavedPlots : public PlotKinds {
 protected:
  std::unique_ptr<nec::PatternTable> table_ = plottest::gainTableOf(lobe());
};

TEST_F(SavedPlots, APngIsTheScreensPicture) {
  const PlotConfig config{.type = "lpolar", .kind = "HRP", .path = "plots/", .extension = "png"};
  const plottest::DisplayRun shown = plottest::runDisplayWith(*table_, config, "");
  const plottest::DisplayRun saved = plottest::runDisplayWith(*table_, config, "S");
  EXPECT_FALSE(saved.returned);
  EXPECT_EQ(saved.screen.rowText(30), promptRow("Salvato: plots/listing.png"));
  EXPECT_EQ(support::pixelDifference(saved.screen, shown.screen, 0, 463), "");
  EXPECT_EQ(support::contentOf("plots/listing.png"), platform::pngOf(shown.screen));
}

TEST_F(SavedPlots, EachExtensionItsDrawing) {
  struct Case {
    const char* extension;
    const char* begins;
  };
  for (const Case& c :
       {Case{"svg", "<?xml"}, Case{"SVG", "<?xml"}, Case{"plt", "IN;"}, Case{"png", "\x89PNG"}}) {
    SCOPED_TRACE(c.extension);
    fs::remove_all("drawings");
    const plottest::DisplayRun run = plottest::runDisplayWith(
        *table_, {.type = "linear", .path = "drawings/", .extension = c.extension}, "s");
    const std::string name = std::string("drawings/listing.") + c.extension;
    EXPECT_EQ(run.screen.rowText(30), promptRow("Salvato: " + name));
    EXPECT_TRUE(support::contentOf(name).starts_with(c.begins));
  }
}

// Every pen move of the HPGL drawing stays on its page of 640 x 480 pixels
// at 15 plotter units each; the texts are labels of the page.
TEST_F(SavedPlots, TheHpglPenStaysOnThePage) {
  // A polar cut whose curve runs far off the screen.
  auto table = plottest::gainTableOf(lobe());
  table->values[nec::verticalColumn][2] = 1e6f;
  plottest::runDisplayWith(*table, {.type = "polar", .kind = "VRP", .extension = "plt"}, "S");
  const std::string hpgl = support::contentOf("plots/listing.plt");
  ASSERT_TRUE(hpgl.starts_with("IN;"));
  static const std::regex move(R"((PU|PD)([-0-9,]*);)");
  int coordinates = 0;
  for (std::sregex_iterator m(hpgl.begin(), hpgl.end(), move), end; m != end; ++m) {
    static const std::regex pair(R"((-?\d+),(-?\d+))");
    const std::string points = (*m)[2];
    for (std::sregex_iterator p(points.begin(), points.end(), pair); p != end; ++p) {
      const int x = std::stoi((*p)[1]);
      const int y = std::stoi((*p)[2]);
      EXPECT_TRUE(x >= 0 && x <= 9600 && y >= 0 && y <= 7200) << x << "," << y;
      ++coordinates;
    }
  }
  EXPECT_GE(coordinates, 10 * 73) << "the ten circles of the grid, in 72 chords each";
  EXPECT_NE(hpgl.find("LBPEAK 6.00 dBi TOTAL\x03"), std::string::npos);
  EXPECT_NE(hpgl.find("LBVertical\x03"), std::string::npos);
}

TEST_F(SavedPlots, TheFolderIsMadeWhenMissingAndALinkStaysALink) {
  plottest::runDisplayWith(*table_, {.path = "new/deeper/"}, "S");
  EXPECT_TRUE(fs::is_regular_file("new/deeper/listing.png"));

  fs::create_directory("kept");
  std::ofstream("kept/old.png") << "old";
  fs::permissions("kept/old.png",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_directory("linked");
  fs::create_symlink("../kept/old.png", "linked/listing.png");
  const plottest::DisplayRun run = plottest::runDisplayWith(*table_, {.path = "linked/"}, "S");
  EXPECT_EQ(run.screen.rowText(30), promptRow("Salvato: linked/listing.png"));
  EXPECT_TRUE(fs::is_symlink("linked/listing.png"));
  EXPECT_TRUE(support::contentOf("kept/old.png").starts_with("\x89PNG"));
  EXPECT_EQ(fs::status("kept/old.png").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SavedPlots, WhatCannotBeSavedIsSaidAndLeavesNothingBehind) {
  struct Case {
    PlotConfig config;
    std::string message;
  };
  std::ofstream("blocking") << "a file, not a folder";
  const Case cases[] = {
      {{.path = "plots/", .extension = "dat"}, "Non salvato: estensione non png, svg o plt"},
      {{.path = "plots/", .extension = ""}, "Non salvato: estensione non png, svg o plt"},
      {{.path = "blocking/plots/", .extension = "svg"}, "Non salvato: File non trovato"},
      {{.path = "made/blocking/../../blocking/x/", .extension = "png"},
       "Non salvato: File non trovato"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config.path + c.config.extension);
    plottest::writeConfig(c.config);
    const std::set<std::string> before = scratch_.entries();
    const plottest::DisplayRun run = plottest::runDisplayWith(*table_, c.config, "S");
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.screen.rowText(30), promptRow(c.message));
    EXPECT_EQ(scratch_.entries(), before);
    EXPECT_EQ(support::contentOf("blocking"), "a file, not a folder");
  }
}

TEST_F(SavedPlots, ALongNameKeepsItsEndOnThePromptRow) {
  const std::string path = std::string(60, 'p') + "/";
  const plottest::DisplayRun run = plottest::runDisplayWith(*table_, {.path = path}, "S");
  EXPECT_EQ(run.screen.rowText(30),
            promptRow("Salvato: ..." + std::string(28, 'p') + "/listing.png"));
  EXPECT_TRUE(fs::is_regular_file(path + "listing.png"));
}

// A front end that draws no pictures, with the key S and then none.
class SaveWithoutPictures : public platform::FrontEnd {
 public:
  platform::Key pollKey(const Screen&) override {
    if (pressed_) throw platform::SessionEnded{};
    pressed_ = true;
    return platform::Key::character('S');
  }

 private:
  bool pressed_ = false;
};

// The vector drawings need no picture from the front end; a PNG does.
TEST_F(SavedPlots, WithoutTheFrontEndsPictureOnlyTheDrawingsAreSaved) {
  struct Case {
    const char* extension;
    std::string message;
  };
  for (const Case& c : {Case{"png", "Non salvato: PNG non disponibile"},
                        Case{"svg", "Salvato: plots/listing.svg"}}) {
    plottest::writeConfig({.extension = c.extension});
    SaveWithoutPictures keys;
    support::ConsoleOn on(keys);
    Config config;
    EXPECT_THROW(showPlot2D(on.console(), config, *table_, "listing.out"), platform::SessionEnded);
    EXPECT_EQ(on.console().screen().rowText(30), promptRow(c.message)) << c.extension;
  }
  EXPECT_EQ(scratch_.entries(), (std::set<std::string>{"config.dat", "plots"}));
  EXPECT_TRUE(fs::exists("plots/listing.svg"));
  EXPECT_FALSE(fs::exists("plots/listing.png"));
}

TEST(PlotFileNames, ThePathTheListingsBaseNameAndTheExtension) {
  EXPECT_EQ(plotFileName("plots/", "data/yagi.out", "png"), "plots/yagi.png");
  EXPECT_EQ(plotFileName("", "YAGI.OUT", "svg"), "YAGI.svg");
  EXPECT_EQ(plotFileName("plots", "yagi.nec2c.out", "plt"), "plotsyagi.nec2c.plt");
  EXPECT_EQ(plotFileName("/tmp/", "listing", "png"), "/tmp/listing.png");
}

}  // namespace
}  // namespace lobedeck
