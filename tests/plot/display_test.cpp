/*
 * Drives showPlot2D through a headless session, each run in a fresh scratch folder, with a trace
 * word for config.dat, scripted keys and, optionally, a printer file. What it draws between the
 * diagram rows is checked pixel by pixel against a reference drawn directly with drawPlotFrame and
 * drawTrace. The text rows around the diagram, the keys that leave, the printer dump and its
 * failure, untraceable tables and a missing config.dat are each checked on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lobedeck/plot.h"
#include "lobedeck/plot_display.h"
#include "platform/headless/headless.h"
#include "plot_support.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/screen.h"

namespace lobedeck {
namespace {

using platform::Screen;

// Text rows 7 to 27: the diagram without the texts around it.
constexpr int diagramTop = 96;
// With 16-pixel text rows counted from 1, row 7 starts at 6 times 16, pixel 96, and row 27 ends at
// 27 times 16 minus 1, pixel 431.
constexpr int diagramBottom = 431;

// The prompt's text starts at column 54, so any message placed before it must fit in the 53
// columns ahead.
const std::string prompt = std::string(53, ' ') + "P to print , <ESC> to exit";

// Takes thetaStart from the theta column at row index 1 of the lobed pattern and adds the listing
// texts.
std::unique_ptr<nec::PatternTable> lobedTable() {
  auto table = plottest::tableOf(plottest::lobedPattern());
  table->thetaStart = table->value(nec::thetaColumn, 1);
  plottest::giveListingTexts(*table);
  return table;
}

int count(const Screen& screen, int colour) {
  return static_cast<int>(std::count(screen.pixels.begin(), screen.pixels.end(), colour));
}

TEST(PlotDisplay, TheTraceWordChoosesTheCurves) {
  struct Case {
    std::string trace;
    std::vector<nec::Trace> curves;  // the curves expected, in drawing order
  };
  using nec::Trace;
  // Matching is case-sensitive: HP, like any word other than vp, hp or both, draws a single
  // unnamed curve.
  for (const Case& c :
       {Case{"vp", {Trace::vertical}}, Case{"hp", {Trace::horizontal}},
        Case{"both", {Trace::vertical, Trace::horizontal}}, Case{"HP", {Trace::unnamed}},
        Case{"polar", {Trace::unnamed}}, Case{"", {Trace::unnamed}}}) {
    const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
    auto table = lobedTable();
    const plottest::DisplayRun run = plottest::runDisplay(*table, c.trace, "");
    ASSERT_FALSE(run.returned);
    EXPECT_EQ(run.trace, c.trace) << "config.dat is read again";

    // Scaled so that the largest field, fieldPeak, lands 200 pixels out.
    const float plotScale = 200 / table->fieldPeak;
    const Screen expected = plottest::plotScreenAfter([&](platform::Console& console) {
      drawPlotFrame(console);
      for (const Trace curve : c.curves) drawTrace(console, *table, plotScale, curve);
    });
    // Each expected curve must leave pixels of its own colour, so an empty difference below can't
    // come from a grid with no curve.
    for (const Trace curve : c.curves) ASSERT_GT(count(expected, lobedeck::traceColour(curve)), 0);
    EXPECT_EQ(support::pixelDifference(run.screen, expected, diagramTop, diagramBottom), "")
        << "trace \"" << c.trace << "\"";

    EXPECT_EQ(run.screen.rowText(28), "Vertical");
    EXPECT_EQ(run.screen.cell(28, 1).foreground, 14);
    EXPECT_EQ(run.screen.rowText(29), "Horizontal");
    EXPECT_EQ(run.screen.cell(29, 1).foreground, 15);
    EXPECT_EQ(run.screen.rowText(30), prompt);
  }
}

TEST(PlotDisplay, ResultBlockOnRows2To5) {
  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  auto table = lobedTable();
  const Screen screen = plottest::runDisplay(*table, "both", "").screen;
  EXPECT_EQ(screen.rowText(1), "");
  EXPECT_EQ(screen.rowText(2), "IMPEDANCE=   73.2150 +j   42.5000");
  EXPECT_EQ(screen.rowText(3), "WAVELENGTH=  2.0675E+00 METERS");
  EXPECT_EQ(screen.rowText(4), "FREQUENCY= 1.4500E+02 MHZ");
  EXPECT_EQ(screen.rowText(5), "NORM. GAIN=  7.25  dBi");
  EXPECT_EQ(screen.rowText(6), "");
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(screen.cell(row, 1).foreground, 15) << row;
}

TEST(PlotDisplay, AnyKeyButPLeavesInTheTextMode) {
  // Both P and p print without leaving, so in Pp{ESC} only the final ESC ends the run.
  for (const char* keys : {"{ESC}", " ", "Q", "q", "{UP}", "{F1}", "{ENTER}", "Pp{ESC}"}) {
    const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
    auto table = lobedTable();
    const plottest::DisplayRun run = plottest::runDisplay(*table, "vp", keys);
    EXPECT_TRUE(run.returned) << keys;
    EXPECT_EQ(run.screen.mode, platform::ScreenMode::text) << keys;
  }
}

// Each P sends the whole dump; the screen stays as it was drawn.
TEST(PlotDisplay, PrintingTwiceSendsTheDumpTwice) {
  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  auto table = lobedTable();
  const plottest::DisplayRun printed = plottest::runDisplay(*table, "both", "Pp", "printer.prn");
  EXPECT_FALSE(printed.returned) << "P does not leave";
  const std::vector<std::uint8_t> bytes = support::bytesOf("printer.prn");
  // Two dumps of 91600 bytes, one for each P, and the two halves are equal byte for byte.
  ASSERT_EQ(bytes.size(), 2u * 91600u);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 91600, bytes.begin() + 91600));
  int dots = 0;  // column bytes that print something, headers left out
  for (std::size_t band = 0; band < 190; ++band) {
    // Bands are read 471 bytes apart, with their 460 column bytes starting after 9 header bytes;
    // band 2's columns start at 2 times 471 plus 9, byte 951.
    const auto columns = bytes.begin() + static_cast<std::ptrdiff_t>(band * 471 + 9);
    dots += static_cast<int>(std::count_if(columns, columns + 460, [](auto b) { return b != 0; }));
  }
  EXPECT_GT(dots, 1000) << "the diagram shows on paper";

  const plottest::DisplayRun unprinted = plottest::runDisplay(*table, "both", "");
  EXPECT_EQ(support::pixelDifference(printed.screen, unprinted.screen), "");
}

TEST(PlotDisplay, APrinterThatFailsIsReportedAndTheDisplayGoesOn) {
  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  auto table = lobedTable();
  // Writing to /dev/full fails for lack of space, so the printer reports as not ready.
  const plottest::DisplayRun failed = plottest::runDisplay(*table, "both", "P", "/dev/full");
  EXPECT_FALSE(failed.returned);
  EXPECT_EQ(failed.screen.rowText(30),
            "Stampante non pronta" + std::string(33, ' ') + "P to print , <ESC> to exit");
  const plottest::DisplayRun unprinted = plottest::runDisplay(*table, "both", "");
  // The prompt row starts at pixel 464 and carries the message, so the comparison stops at 463.
  EXPECT_EQ(support::pixelDifference(failed.screen, unprinted.screen, 0, 463), "");

  // A failed print doesn't block later keys: the second P fails again and x still leaves.
  const plottest::DisplayRun again = plottest::runDisplay(*table, "both", "PPx", "/dev/full");
  EXPECT_TRUE(again.returned);
  EXPECT_EQ(again.screen.mode, platform::ScreenMode::text);
}

// Tables from which no curve can be formed: the reason stands on the prompt
// row, at least one blank before the prompt's text, and only the grid is drawn.
TEST(PlotDisplay, ACurveThatCannotBeFormedIsExplainedOnThePromptRow) {
  struct Case {
    const char* name;
    std::vector<plottest::Line> lines;
    std::string message;
  };
  std::vector<plottest::Line> phiCut;  // the first two lines share theta
  for (int phi = 0; phi < 360; phi += 10) phiCut.push_back({90, static_cast<float>(phi), 1});
  std::vector<plottest::Line> fallingTheta;  // thetaMax is thetaStart: no block
  for (int theta = 90; theta >= 0; theta -= 10)
    fallingTheta.push_back({static_cast<float>(theta), 0, 1});
  const std::string promptText = "P to print , <ESC> to exit";
  for (const Case& c :
       {Case{"phi cut", phiCut, "Diagramma non tracciabile: passo di theta nullo"},
        Case{"falling theta", fallingTheta, "Diagramma non tracciabile: blocco di theta errato"}}) {
    // The failure holds for every trace word, not just for one curve.
    for (const char* trace : {"vp", "both", "hp"}) {
      const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
      auto table = plottest::tableOf(c.lines);
      const plottest::DisplayRun run = plottest::runDisplay(*table, trace, "");
      // The message is padded to 53 columns so the prompt text stays at column 54.
      EXPECT_EQ(run.screen.rowText(30),
                c.message + std::string(53 - c.message.size(), ' ') + promptText)
          << c.name << ", " << trace;
      // The reference is the grid alone, with no curve drawn.
      const Screen grid = plottest::plotScreenAfter(drawPlotFrame);
      EXPECT_EQ(support::pixelDifference(run.screen, grid, diagramTop, diagramBottom), "")
          << c.name << ", " << trace;
    }
  }
}

TEST(PlotDisplay, WithoutConfigDatItFailsAsAtStartUp) {
  const support::ScratchFolder scratch("plot-test", support::ScratchFolder::Enter::yes);
  auto table = lobedTable();
  // The session starts with nothing, and the fresh scratch folder holds no config.dat, so
  // showPlot2D must throw a Failure of kind fileNotFound.
  platform::headless::Session session({});
  Config config;
  try {
    showPlot2D(session.console(), config, *table, "listing.out");
    ADD_FAILURE() << "no failure";
  } catch (const platform::Failure& failure) {
    EXPECT_EQ(failure.kind(), platform::FailureKind::fileNotFound);
  }
}

}  // namespace
}  // namespace lobedeck
