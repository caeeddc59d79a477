// lobedeck on listings of several frequencies: the menu's frequency and
// sweep lines, F and its bounds, each frequency's screens against the
// listing of that frequency alone, broken frequencies, the window's title
// and the sweep page with its reference impedance.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "lobedeck/sweep_page.h"
#include "lobedeck_fixture.h"
#include "nec/listing.h"
#include "tests/support/hint_log.h"
#include "tests/support/listing.h"
#include "tests/support/screen.h"

namespace lobedeck {
namespace {

using support::Lines;
using support::rowsOf;

const support::ListingWriter classic(nec::classicLayout);

class SweepTest : public LobedeckTest {
 protected:
  void SetUp() override {
    LobedeckTest::SetUp();
    writeFile("config.dat", "polar\r\nboth\r\nVRP\r\nplots/\r\nplt\r\n");
  }

  // A classic listing of the three frequencies of the test support, as
  // "sweep.out", or those lines as given.
  std::string writeSweep(const Lines& lines) const { return write(lines, "\n", "sweep.out"); }
  std::string writeSweep() const { return writeSweep(sweepLines()); }
  static Lines sweepLines() {
    return classic.sweepListing(support::fiveSegmentDipole(), support::threeFrequencies());
  }
  // The listing of frequency `k` alone.
  std::string writeAlone(const Lines& lines, int k) const {
    return write(support::frequencyAlone(lines, k), "\n", "alone" + std::to_string(k) + ".out");
  }
};

TEST_F(SweepTest, EachFrequencyShowsWhatItsOwnListingShows) {
  const Lines lines = sweepLines();
  const std::string sweep = writeSweep(lines);
  for (int k = 1; k <= 3; ++k) {
    const std::string alone = writeAlone(lines, k);
    for (const std::string_view keys : {"2", "3", "3{UP}{PGDN}**n4{ENTER}", "C{ESC}x2"}) {
      SCOPED_TRACE("frequency " + std::to_string(k) + ", keys " + std::string(keys));
      EXPECT_EQ(support::choosingDifference(runLobedeck, sweep, alone, k, "", keys), "");
    }
  }
}

// Every plot type and pattern kind of a chosen frequency is that of its own
// listing, and its peak block names that frequency's peak.
TEST_F(SweepTest, EveryPlotOfAChosenFrequencyIsThatOfItsOwnListing) {
  const Lines lines = sweepLines();
  const std::string sweep = writeSweep(lines);
  const std::string peaks[] = {"PEAK 7.88 dBi TOTAL", "PEAK 8.20 dBi TOTAL", "PEAK 8.71 dBi TOTAL"};
  for (const char* type : {"polar", "lpolar", "linear"}) {
    for (const char* kind : {"VRP", "HRP"}) {
      writeFile("config.dat", std::string(type) + "\r\nboth\r\n" + kind + "\r\nplots/\r\nsvg\r\n");
      for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(std::string(type) + " " + kind + ", frequency " + std::to_string(k));
        const std::string alone = writeAlone(lines, k);
        EXPECT_EQ(support::choosingDifference(runLobedeck, sweep, alone, k, "", "2"), "");
        ASSERT_EQ(run("F" + std::to_string(k) + "{ENTER}2", sweep), 0);
        EXPECT_EQ(support::textAt(screen(), 1, 56, 19), peaks[k - 1]);
        EXPECT_EQ(support::textAt(screen(), 3, 56, 3), kind);
      }
    }
  }
}

TEST_F(SweepTest, TheMenuNamesTheFrequencyAndTheSweepPage) {
  const std::string sweep = writeSweep();
  const struct {
    std::string_view keys;
    std::string_view frequencyLine;
  } cases[] = {
      {"", "                         'F'  Frequency  1 of 3: 2.8000E+01 MHZ"},
      {"F3{ENTER}", "                         'F'  Frequency  3 of 3: 2.8500E+01 MHZ"},
      {"F3{ENTER}2{ESC}F2{ENTER}",
       "                         'F'  Frequency  2 of 3: 2.8250E+01 MHZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(run(c.keys, sweep), 0);
    const std::vector<std::string> rows = rowsOf(screen());
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[3], "                      N E C    L O B E D E C K");
    EXPECT_EQ(rows[11], "                         '2'  2D Display pattern");
    EXPECT_EQ(rows[14], "                         'Q'  Quit");
    EXPECT_EQ(rows[15], c.frequencyLine);
    EXPECT_EQ(rows[16], "                         '4'  Impedance and SWR across the frequencies");
    EXPECT_EQ(rows[23],
              "      Rev 2.1                                              By  Tarvoquine");
    for (int column : {26, 60}) {
      const platform::Cell& cell = screen().cell(16, column);
      EXPECT_EQ(cell.foreground, 14);
      EXPECT_EQ(cell.background, 1);
    }
  }
}

// For a listing of one frequency F and 4 only draw the menu again, as any
// key that the menu does not know; the title names no part of the file.
TEST_F(SweepTest, AListingOfOneFrequencyTakesFAndFourAsAnyOtherKey) {
  const std::string listing = (support::examplesFolder() / "dipole.out").string();
  ASSERT_EQ(run("", listing), 0);
  const platform::Screen menu = screen();
  for (const std::string_view keys : {"F", "f", "4", "F4X"}) {
    SCOPED_TRACE(keys);
    EXPECT_EQ(run(keys, listing), 0);
    EXPECT_EQ(support::screenDifference(screen(), menu), "");
  }
  support::HintLog log(support::keysOf("F4"));
  const support::ProgramRun logged(runLobedeck, log, listing);
  for (const std::string& part : log.parts) EXPECT_EQ(part, "");
}

// A number below 1 is frequency 1, one above the last the last; what is no
// whole number is asked again.
TEST_F(SweepTest, FrequencyNumbersOutsideTheListingAreBroughtIntoIt) {
  const Lines lines = sweepLines();
  const std::string sweep = writeSweep(lines);
  const struct {
    std::string_view typed;
    int shown;
  } cases[] = {{"0", 1},           {"-7", 1},           {"4", 3}, {"32767", 3}, {"x{ENTER}2", 2},
               {"1.5{ENTER}3", 3}, {"99999{ENTER}2", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string keys = "F" + std::string(c.typed) + "{ENTER}";
    EXPECT_EQ(run(keys, sweep), 0);
    EXPECT_EQ(rowsOf(screen())[15].substr(25, 23),
              "'F'  Frequency  " + std::to_string(c.shown) + " of 3:");
    const support::ProgramRun chosen(runLobedeck, keys + "2", sweep);
    const support::ProgramRun alone(runLobedeck, "2", writeAlone(lines, c.shown));
    EXPECT_EQ(support::screenDifference(chosen.screen(), alone.screen()), "");
  }
  // The prompt on the menu's last row, and the retry message.
  EXPECT_EQ(run("Fx{ENTER}", sweep), 0);
  const std::vector<std::string> rows = rowsOf(screen());
  EXPECT_EQ(rows[22], "Enter frequency number? x");
  EXPECT_EQ(rows[23], "Ricominciare da capo");
  EXPECT_EQ(rows[24], "Enter frequency number?");
}

// A broken frequency gives its report when it is chosen, and after a key the
// menu comes back with the frequency before; a sweep whose first frequency
// is broken opens at the first that reads.
TEST_F(SweepTest, ABrokenFrequencyGivesItsReportWhenItIsChosen) {
  const Lines lines = sweepLines();
  const std::vector<std::size_t> headings = support::frequencyHeadings(lines);
  const auto inputHeading = [&](int k) {
    std::size_t i = headings[static_cast<std::size_t>(k - 1)];
    while (lines[i].find("ANTENNA INPUT PARAMETERS") == std::string::npos) ++i;
    return i;
  };
  Lines noInputBlock = lines;  // frequency 2 with a current source
  noInputBlock.erase(noInputBlock.begin() + static_cast<std::ptrdiff_t>(inputHeading(2)),
                     noInputBlock.begin() + static_cast<std::ptrdiff_t>(inputHeading(2) + 7));
  const Lines endedEarly(lines.begin(),
                         lines.begin() + static_cast<std::ptrdiff_t>(headings[2] + 4));
  Lines failedFirst = lines;  // no field of frequency 1 is a number
  for (std::size_t i = 0; i < headings[1]; ++i) {
    if (failedFirst[i].find("LINEAR") != std::string::npos) failedFirst[i].resize(74);
  }
  const struct {
    const char* what;
    Lines lines;
    int opened, broken;
    std::string report;
  } cases[] = {
      {"no input-parameter block", noInputBlock, 1, 2,
       "Input oltre la fine del file in readPattern"},
      {"the run ended early", endedEarly, 1, 3, "Input oltre la fine del file in readPattern"},
      {"a failed solution first", failedFirst, 2, 1, "Divisione per zero in summarisePattern"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string sweep = writeSweep(c.lines);
    const std::string choose = "F" + std::to_string(c.broken) + "{ENTER}";
    ASSERT_EQ(run("", sweep), 0);
    EXPECT_EQ(errors(), "");
    const std::string opened = rowsOf(screen())[15];

    EXPECT_EQ(run(choose, sweep), 0);
    std::vector<std::string> rows = rowsOf(screen());
    EXPECT_EQ(rows[23], c.report);
    EXPECT_EQ(errors(), c.report + "\n");

    // A key, and the menu as it was, the frequency opened still there.
    EXPECT_EQ(run(choose + " ", sweep), 0);
    EXPECT_EQ(rowsOf(screen())[15], opened);
    EXPECT_EQ(opened.substr(25, 23), "'F'  Frequency  " + std::to_string(c.opened) + " of 3:");
    const support::ProgramRun after(runLobedeck, choose + " 2", sweep);
    const support::ProgramRun alone(runLobedeck, "2", writeAlone(c.lines, c.opened));
    EXPECT_EQ(support::screenDifference(after.screen(), alone.screen()), "");
    EXPECT_EQ(run(choose + " Q", sweep), 0);
  }
}

TEST_F(SweepTest, TheWindowTitleNamesTheFrequencyShown) {
  const std::string sweep = writeSweep();
  support::HintLog log(support::keysOf("F3{ENTER}F9{ENTER}F0{ENTER}"));
  const support::ProgramRun logged(runLobedeck, log, sweep);
  EXPECT_EQ(log.parts, (std::vector<std::string>{"28.000 MHz (1 of 3)", "28.500 MHz (3 of 3)",
                                                 "28.500 MHz (3 of 3)", "28.000 MHz (1 of 3)"}));
}

// The reflection of Z against a real reference, as the textbooks write it.
double textbookSwr(std::complex<double> impedance, double reference) {
  const double reflection = std::abs((impedance - reference) / (impedance + reference));
  return reflection < 1 ? (1 + reflection) / (1 - reflection)
                        : std::numeric_limits<double>::infinity();
}

TEST(StandingWaveRatio, IsTheRatioOfTheReflection) {
  const struct {
    double resistance, reactance, reference;
  } cases[] = {{50, 0, 50},      {100, 0, 50}, {25, 0, 50},  {50, 50, 50}, {32.03, -12.58, 50},
               {41.7, 8.83, 75}, {0, 30, 50},  {-5, 10, 50}, {1e6, 0, 50}, {25, 0, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.resistance << " " << c.reactance << " " << c.reference);
    const double expected = textbookSwr({c.resistance, c.reactance}, c.reference);
    const double swr = standingWaveRatio(c.resistance, c.reactance, c.reference);
    if (std::isinf(expected)) {
      EXPECT_TRUE(std::isinf(swr));
    } else {
      EXPECT_NEAR(swr, expected, 1e-9 * expected);
    }
  }
  EXPECT_DOUBLE_EQ(standingWaveRatio(100, 0, 50), 2);
  EXPECT_DOUBLE_EQ(standingWaveRatio(50, 0, 50), 1);
}

TEST_F(SweepTest, ThePageNamesTheSmallestSwrAndTheChosenFrequency) {
  const std::string sweep = writeSweep();
  EXPECT_EQ(run("4", sweep), 0);
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(screen().mode, platform::ScreenMode::plot);
  const std::vector<std::string> rows = rowsOf(screen());
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[26], "FREQUENCY 1 OF 3: 28.000 MHz   R 32.03   X -12.58   SWR 1.72");
  EXPECT_EQ(rows[27], "SWR MIN 1.30 AT 28.500 MHz");
  EXPECT_EQ(rows[28], "");
  EXPECT_EQ(rows[29], std::string(29, ' ') + "Z reference impedance , P to print , <ESC> to exit");
  EXPECT_NE(rows[1].find("SWR  REF. 50 OHMS"), std::string::npos);

  EXPECT_EQ(run("F2{ENTER}4", sweep), 0);
  EXPECT_EQ(rowsOf(screen())[26], "FREQUENCY 2 OF 3: 28.250 MHz   R 36.10   X -2.04   SWR 1.39");

  // Any key but P and Z goes back to the menu.
  for (const std::string_view keys : {"4{ESC}", "4 ", "4Q", "4{UP}"}) {
    EXPECT_EQ(run(keys, sweep), 0);
    EXPECT_EQ(screen().mode, platform::ScreenMode::text) << keys;
    EXPECT_EQ(rowsOf(screen())[16],
              "                         '4'  Impedance and SWR across the frequencies");
  }
}

// Z asks for the reference impedance; the page is drawn again against it,
// and it is kept for the run. What is no positive number leaves it.
TEST_F(SweepTest, ZChangesTheReferenceImpedanceForTheRun) {
  const std::string sweep = writeSweep();
  const nec::FrequencyIndex index = nec::indexFrequencies(sweep);
  const struct {
    std::string_view keys;
    double reference;
    std::string_view message;
  } cases[] = {
      {"4Z75{ENTER}", 75, ""},
      {"4z37.5{ENTER}", 37.5, ""},
      {"4Z75{ENTER}{ESC}4", 75, ""},
      {"4Z75{ENTER}Z0{ENTER}", 75, "Impedenza non valida"},
      {"4Zabc{ENTER}", 50, "Impedenza non valida"},
      {"4Z-50{ENTER}", 50, "Impedenza non valida"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(run(c.keys, sweep), 0);
    const std::vector<std::string> rows = rowsOf(screen());
    char heading[32];
    std::snprintf(heading, sizeof heading, "SWR  REF. %g OHMS", c.reference);
    EXPECT_NE(rows[1].find(heading), std::string::npos) << rows[1];
    EXPECT_EQ(rows[27], smallestSwrText(index, c.reference));
    EXPECT_EQ(rows[29].substr(0, c.message.size()), c.message);
    // The same page as one drawn at once against that impedance.
    platform::headless::Session drawn({});
    drawSweepPage(drawn.console(), index, 1, c.reference);
    EXPECT_EQ(support::pixelDifference(screen(), drawn.screen(), 0, 463), "");
  }
  EXPECT_NE(smallestSwrText(index, 75), smallestSwrText(index, 50));
  // The prompt in the prompt row.
  EXPECT_EQ(run("4Z7", sweep), 0);
  EXPECT_EQ(rowsOf(screen())[29], "Enter reference impedance? 7");
}

// A frequency without an impedance is left out of the curves and named.
TEST_F(SweepTest, FrequenciesWithoutAnImpedanceAreNamed) {
  Lines lines = sweepLines();
  const std::vector<std::size_t> headings = support::frequencyHeadings(lines);
  std::size_t input = headings[1];
  while (lines[input].find("ANTENNA INPUT PARAMETERS") == std::string::npos) ++input;
  lines[input + 4].replace(61, 23, std::string(8, ' ') + "NaN" + std::string(9, ' ') + "NaN");
  EXPECT_EQ(run("4", writeSweep(lines)), 0);
  const std::vector<std::string> rows = rowsOf(screen());
  EXPECT_EQ(rows[27], "SWR MIN 1.30 AT 28.500 MHz");
  EXPECT_EQ(rows[28], "LEFT OUT, NO IMPEDANCE: 28.250 MHz");
  EXPECT_EQ(run("F2{ENTER}4", writeSweep(lines)), 0);
  EXPECT_EQ(rowsOf(screen())[26], "FREQUENCY 2 OF 3: 28.250 MHz   NO IMPEDANCE");
}

}  // namespace
}  // namespace lobedeck
