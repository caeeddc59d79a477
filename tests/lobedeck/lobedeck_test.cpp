// The program as a whole: start-up, the main menu picture, its keys, the end
// and the failure reports.

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lobedeck/structure_view.h"
#include "lobedeck_fixture.h"
#include "tests/support/hint_log.h"
#include "viewer3d/viewer.h"

namespace lobedeck {
namespace {

// The finished menu: every row not named here is empty.
const std::map<int, std::string> menuRows{
    {4, blanks(22) + "N E C    L O B E D E C K"},
    {12, blanks(25) + "'2'  2D Display pattern"},
    {13, blanks(25) + "'3'  3D Display pattern"},
    {14, blanks(25) + "'C'  Change program defaults"},
    {15, blanks(25) + "'Q'  Quit"},
    {24, blanks(6) + "Rev 2.1" + blanks(46) + "By  Tarvoquine"},
};

constexpr int rows = 25;
constexpr int columns = 80;

void expectEveryCell(const platform::Screen& screen, int foreground, int background) {
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const platform::Cell& cell = screen.cell(row, column);
      ASSERT_EQ(cell.foreground, foreground) << row << "," << column;
      ASSERT_EQ(cell.background, background) << row << "," << column;
    }
  }
}

void expectMenu(const platform::Screen& screen) {
  ASSERT_EQ(screen.mode, platform::ScreenMode::text);
  for (int row = 1; row <= rows; ++row) {
    const auto expected = menuRows.find(row);
    EXPECT_EQ(screen.rowText(row), expected == menuRows.end() ? "" : expected->second) << row;
  }
  expectEveryCell(screen, 14, 1);
}

// The screen the program leaves behind after Q.
void expectEnded(const platform::Screen& screen) {
  ASSERT_EQ(screen.mode, platform::ScreenMode::text);
  for (int row = 1; row <= rows; ++row) EXPECT_EQ(screen.rowText(row), "") << row;
  expectEveryCell(screen, 7, 0);
}

bool screenHolds(const platform::Screen& screen, std::string_view text) {
  for (int row = 1; row <= screen.geometry.rows; ++row) {
    if (screen.rowText(row) == text) return true;
  }
  return false;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The listing up to, not including, the first line that holds `marker`.
std::string linesBefore(const std::string& listing, std::string_view marker) {
  std::string kept;
  for (const std::string& line : linesOf(listing)) {
    if (line.find(marker) != std::string::npos) break;
    kept += line + '\n';
  }
  return kept;
}

// Pattern lines that end before the field columns: no positive field value.
std::string withPatternLinesCut(const std::string& listing, std::size_t width) {
  std::string cut;
  bool inPattern = false;
  for (const std::string& line : linesOf(listing)) {
    cut += (inPattern ? line.substr(0, width) : line) + '\n';
    inPattern = inPattern || line.find("DEGREES") != std::string::npos;
  }
  return cut;
}

using ProgramTest = WithListingTest;

TEST_F(ProgramTest, ShowsTheFinishedMenu) {
  EXPECT_EQ(run("", "short.out"), 0);
  expectMenu(screen());
  EXPECT_EQ(console().cursorRow(), 25);
  EXPECT_EQ(console().cursorColumn(), 1);
  EXPECT_EQ(errors(), "");
}

TEST_F(ProgramTest, WithoutAFileNameWritesTheUsageLineAndAsks) {
  for (const std::string_view tail : {"", "   "}) {
    run("sh", tail);
    EXPECT_EQ(screen().rowText(1), "Usage: lobedeck FILE, where FILE is NEC output file") << tail;
    EXPECT_EQ(screen().rowText(2), "Enter filename? sh") << tail;
  }
  EXPECT_EQ(run("short.out{ENTER}", ""), 0);
  expectMenu(screen());
}

// The name keeps its case and everything after the leading blanks, so of two
// names that differ only in case the one typed is opened (the other one here
// is no listing at all).
TEST_F(ProgramTest, TheFileNameIsTheTailAsTyped) {
  writeFile("Short.out", fixture("short.out"));
  writeFile("short.out", "");
  writeFile("my dipole.out", fixture("short.out"));
  for (const std::string_view tail : {"Short.out", "   Short.out", "my dipole.out"}) {
    EXPECT_EQ(run("", tail), 0) << tail;
    EXPECT_EQ(errors(), "") << tail;
    expectMenu(screen());
  }
}

// What the program tells a window: the file, once it is known, and the keys
// the mouse stands for, in the structure view only.
TEST_F(ProgramTest, NamesItsFileAndOffersPointerKeysInTheStructureViewOnly) {
  writeFile("dipole.out", contentOf(support::examplesFolder() / "dipole.out"));
  struct Case {
    std::string_view tail;
    std::string_view keys;
    support::HintLog::NamedFile named;
    std::vector<bool> offered;  // at each poll
  };
  const Case cases[] = {
      // The plot, a key back, the view turned, a segment typed, Esc, Q.
      {"dipole.out",
       "2x3{RIGHT}n2{ENTER}{ESC}Q",
       {"dipole.out", 0},
       {false, false, false, true, true, false, false, true, false}},
      // Named after the prompt's ten keys.
      {"", "short.out{ENTER}Q", {"short.out", 10}, std::vector<bool>(11, false)},
  };
  // A drag of 24 pixels is an arrow key.
  const platform::PointerKeys view = viewer3d::viewPointerKeys(structureViewSetup);
  EXPECT_EQ(view.dragStep, 24);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    support::HintLog log(platform::headless::parseKeyScript(c.keys).value());
    const support::ProgramRun run(runLobedeck, log, c.tail);
    EXPECT_EQ(run.status(), 0);
    EXPECT_FALSE(run.keysRanOut());
    EXPECT_EQ(log.files, std::vector{c.named});
    ASSERT_EQ(log.offers.size(), c.offered.size());
    for (std::size_t poll = 0; poll < c.offered.size(); ++poll) {
      EXPECT_EQ(log.offers[poll], c.offered[poll] ? std::optional(view) : std::nullopt) << poll;
    }
  }
}

// Typed at the prompt, a name comes in the PC's characters (i acute is 161
// there) and is echoed in them; names on disk, and on the command line, are
// UTF-8.
TEST_F(ProgramTest, ATypedNameIsTurnedIntoUtf8) {
  const std::string onDisk = "d\xC3\xADpolo.out";
  writeFile(onDisk, fixture("short.out"));
  EXPECT_EQ(run("d\xA1polo.out", ""), 0);
  EXPECT_EQ(screen().rowText(2), "Enter filename? d\xA1polo.out");
  EXPECT_EQ(run("d\xA1polo.out{ENTER}", ""), 0);
  EXPECT_EQ(errors(), "");
  expectMenu(screen());
  EXPECT_EQ(run("", onDisk), 0);
  EXPECT_EQ(errors(), "");
  expectMenu(screen());
}

enum class Outcome { ended, menu, defaultsMenu, plot, view };

struct KeyCase {
  std::string_view keys;
  Outcome outcome;
};

// Keys from the main menu and what the screen shows afterwards. Extended
// keys whose scan codes read as Q (PgDn, 81) or C (F9, 67) are no letters.
// The displays of keys 2 and 3 return to the menu, which draws itself anew.
const KeyCase keyCases[] = {
    {"q", Outcome::ended},        {"Q", Outcome::ended},         {"c", Outcome::defaultsMenu},
    {"C", Outcome::defaultsMenu}, {"{PGDN}", Outcome::menu},     {"{F9}", Outcome::menu},
    {"{UP}", Outcome::menu},      {"x", Outcome::menu},          {"2", Outcome::plot},
    {"2{ESC}", Outcome::menu},    {"2q", Outcome::menu},         {"2 q", Outcome::ended},
    {"3", Outcome::view},         {"3{ESC}", Outcome::menu},     {"3{UP}{ESC}q", Outcome::ended},
    {"32{ESC}3", Outcome::view},  {"{PGDN}q", Outcome::ended},   {"cxq", Outcome::ended},
    {"ctQ", Outcome::ended},      {"cx2", Outcome::menu},        {"cx3", Outcome::menu},
    {"ctv", Outcome::menu},       {"cfx{ENTER}", Outcome::menu}, {"cx2c", Outcome::defaultsMenu},
};

TEST_F(ProgramTest, MenuKeys) {
  // The example listing holds the structure that key 3 shows.
  writeFile("dipole.out", contentOf(support::examplesFolder() / "dipole.out"));
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(run(c.keys, "dipole.out"), 0);
    EXPECT_EQ(errors(), "");
    switch (c.outcome) {
      case Outcome::ended:
        expectEnded(screen());
        break;
      case Outcome::menu:
        expectMenu(screen());
        break;
      case Outcome::defaultsMenu:
        EXPECT_EQ(screen().rowText(5), blanks(24) + "The existing configuation is....");
        break;
      case Outcome::plot:
        EXPECT_EQ(screen().mode, platform::ScreenMode::plot);
        EXPECT_EQ(screen().rowText(28), "Vertical");
        break;
      case Outcome::view:
        EXPECT_EQ(screen().mode, platform::ScreenMode::view);
        EXPECT_EQ(screen().rowText(2).substr(0, 11), "IMPEDANCE= ");
        EXPECT_EQ(screen().rowText(39).substr(0, 8), "SEG#  TA");
        break;
    }
  }
}

struct FailureCase {
  std::string_view what;
  std::string_view config;  // no config.dat when empty
  std::string listing;      // the content of "listing.out"
  std::string_view tail;
  std::string_view keys;
  std::string_view report;  // on standard error and on the screen
  bool loadingWritten;      // "loading data ..." on the top row
};

TEST_F(ProgramTest, FailuresEndWithTheirReport) {
  const std::string shortListing = fixture("short.out");
  const FailureCase cases[] = {
      // Nor one in the configuration folder of the tests, which cannot be made.
      {"no config.dat", "", shortListing, "listing.out", "",
       "File non trovato in configure (config.dat, /dev/null/lobedeck/config.dat)", false},
      {"four values in config.dat", "polar\r\nvp\r\nVRP\r\nplots\r\n", shortListing, "listing.out",
       "", "Input oltre la fine del file in configure", false},
      {"no such listing", startingConfig, shortListing, "absent.out", "",
       "File non trovato in readPattern", true},
      {"no pattern heading", startingConfig, linesBefore(shortListing, "DEGREES"), "listing.out",
       "", "Input oltre la fine del file in readPattern", true},
      {"no input parameters", startingConfig, linesBefore(shortListing, "ANTENNA INPUT"),
       "listing.out", "", "Input oltre la fine del file in readPattern", true},
      {"empty reply for the name", startingConfig, shortListing, "", "{ENTER}",
       "Nome o numero di file errato in readPattern", true},
      {"no positive field", startingConfig, withPatternLinesCut(shortListing, 70), "listing.out",
       "", "Divisione per zero in summarisePattern", true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("config.dat");
    if (!c.config.empty()) writeFile("config.dat", c.config);
    writeFile("listing.out", c.listing);
    EXPECT_EQ(run(c.keys, c.tail), 1);
    EXPECT_EQ(errors(), std::string(c.report) + "\n");
    EXPECT_TRUE(screenHolds(screen(), c.report));
    EXPECT_EQ(screen().rowText(1), c.loadingWritten ? "loading data ..." : "");
  }
}

}  // namespace
}  // namespace lobedeck
