// What the two programs have in common: the command tail, the usage line,
// the failure reports in English, their start values, the turn of the arrow
// keys and the stop on Esc.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fit.h"
#include "tests/support/hint_log.h"
#include "tests/support/paths.h"
#include "viewer3d/viewer.h"
#include "wirelook-in/cards.h"
#include "wirelook_testing.h"

namespace wirelook {
namespace {

// Two pieces whose first ends are (3, 4, 0) and (0, 0, 1): R = 5, L = 5.5.
const Lines twoSegments = listingOf({alongX(3, 4, 0), alongX(0, 0, 1, 0.5e-3, 2)});
const Lines twoWires = deckOf({"GW,1,5,3,4,0,3,4,5,0.01", "GW,2,3,0,0,1,2,0,1,0.01"});

// The same structures with tag 7 on the first piece.
const Lines twoSegmentsTagged = listingOf({alongX(3, 4, 0, 1e-3, 7), alongX(0, 0, 1, 0.5e-3, 2)});
const Lines twoWiresTagged = deckOf({"GW,7,5,3,4,0,3,4,5,0.01", "GW,2,3,0,0,1,2,0,1,0.01"});

struct Program {
  std::string_view name;
  platform::Program run;
  std::string_view reader;  // where a failure of the file arises
  const Lines* file;        // a file that it opens
  const Lines* tagged;      // another one, whose first piece has tag 7
  int dataRow;              // the row of the highlighted piece's numbers
  const viewer3d::ViewerSetup* setup;
  int dragStep;  // the pixels of a drag that stand for one arrow key
};

const Program programs[] = {
    {"wirelook-out", wirelook_out::runWirelookOut, "readStructure", &twoSegments,
     &twoSegmentsTagged, 40, &wirelook_out::viewerSetup, 24},
    {"wirelook-in", wirelook_in::runWirelookIn, "readCardFile", &twoWires, &twoWiresTagged, 41,
     &wirelook_in::viewerSetup, 28},
};

constexpr std::string_view usageLine = "Usage: wirelook FILE, where FILE is NEC input file";

using Programs = ProgramTest;

TEST_F(Programs, EmptyTailWritesTheUsageLineThenBadFileName) {
  for (const Program& p : programs) {
    for (const std::string_view tail : {"", "   "}) {
      SCOPED_TRACE(::testing::Message() << p.name << " '" << tail << "'");
      EXPECT_EQ(run(p.run, "", tail), 1);
      const std::string report = "Bad file name or number in " + std::string(p.reader);
      EXPECT_EQ(screen().rowText(1), usageLine);
      EXPECT_EQ(screen().rowText(3), report);
      EXPECT_EQ(errors(), report + "\n");
    }
  }
}

TEST_F(Programs, MissingFileIsNotFound) {
  for (const Program& p : programs) {
    EXPECT_EQ(run(p.run, "", "no-such-file.dat"), 1) << p.name;
    const std::string report = "File not found in " + std::string(p.reader);
    EXPECT_EQ(screen().rowText(2), report) << p.name;
    EXPECT_EQ(errors(), report + "\n") << p.name;
  }
}

TEST_F(Programs, TailLosesItsLeadingBlanksAndKeepsItsCase) {
  struct Case {
    std::string_view tail;
    std::string_view tag;  // of the first piece shown, or none when no file opens
  };
  // An exact name opens its own file; otherwise the one name that matches
  // ignoring case, and none when two do.
  const Case withBoth[] = {
      {"wires.dat", "   1"}, {"   wires.dat", "   1"}, {"WIRES.DAT", "   7"}, {"Wires.Dat", ""}};
  const Case withOne[] = {{"Wires.Dat", "   1"}, {"  WIRES.DAT", "   1"}};
  for (const Program& p : programs) {
    const auto check = [&](const Case& c) {
      SCOPED_TRACE(::testing::Message() << p.name << " '" << c.tail << "'");
      EXPECT_EQ(run(p.run, "", c.tail), c.tag.empty() ? 1 : 0);
      if (c.tag.empty()) {
        EXPECT_EQ(errors(), "File not found in " + std::string(p.reader) + "\n");
      } else {
        EXPECT_EQ(textAt(screen(), p.dataRow, 5, 4), c.tag);
      }
    };
    write(*p.file, "\n", "wires.dat");
    write(*p.tagged, "\n", "WIRES.DAT");
    for (const Case& c : withBoth) check(c);
    std::filesystem::remove(folder().path() / "WIRES.DAT");
    for (const Case& c : withOne) check(c);
  }
}

// What the program tells a window: the file named on the command line, and
// the keys the mouse stands for while the view waits.
TEST_F(Programs, NameTheirFileAndOfferTheViewsPointerKeys) {
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    const std::string file = write(*p.file);
    support::HintLog log(platform::headless::parseKeyScript("{RIGHT}").value());
    EXPECT_TRUE(support::ProgramRun(p.run, log, "  " + file).keysRanOut());
    EXPECT_EQ(log.files, (std::vector<support::HintLog::NamedFile>{{file, 0}}));
    const platform::PointerKeys view = viewer3d::viewPointerKeys(*p.setup);
    EXPECT_EQ(view.dragStep, p.dragStep);
    EXPECT_EQ(log.offers, (std::vector<std::optional<platform::PointerKeys>>{view, view}));
  }
}

// Home shows every wire of the examples: the decks in the deck viewer, the
// listings in the listing viewer.
TEST_F(Programs, HomeShowsEveryWireOfTheExamples) {
  int shown = 0;
  for (const auto& entry : std::filesystem::directory_iterator(support::examplesFolder())) {
    const std::filesystem::path& file = entry.path();
    SCOPED_TRACE(file.filename().string());
    if (file.extension() == ".nec") {
      EXPECT_EQ(
          support::homeMisses(wirelook_in::viewerSetup, wirelook_in::readCardFile(file.string())),
          "");
    } else if (file.extension() == ".out") {
      EXPECT_EQ(support::homeMisses(wirelook_out::viewerSetup,
                                    nec::readStructure(file.string(), nec::listingViewerReading)),
                "");
    } else {
      continue;
    }
    ++shown;
  }
  EXPECT_EQ(shown, 9);
}

TEST_F(Programs, StartAtPhi320Theta60WithoutZoomingOut) {
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(run(p.run, "", write(*p.file)), 0);
    // L = 1.1 R = 5.5, and the axes are L/4 long.
    EXPECT_EQ(textAt(screen(), 4, 68, 9), "    1.375");
    EXPECT_EQ(textAt(screen(), 14, 68, 8), " 320  60");
    // No result block over the picture's left edge.
    for (int row = 2; row <= 5; ++row) EXPECT_EQ(textAt(screen(), row, 1, 1), " ") << row;
  }
}

TEST_F(Programs, RightArrowTurnsPhiUpAndLeftArrowDown) {
  struct Case {
    std::string_view keys;
    std::string_view row14;
  };
  const Case cases[] = {{"{RIGHT}", " 330  60"},
                        {"{LEFT}", " 310  60"},
                        {"{RIGHT}{RIGHT}{RIGHT}{RIGHT}", "   0  60"},
                        {"{LEFT}{RIGHT}{UP}", " 320  70"}};
  for (const Program& p : programs) {
    const std::string file = write(*p.file);
    for (const Case& c : cases) {
      EXPECT_EQ(run(p.run, c.keys, file), 0);
      EXPECT_EQ(textAt(screen(), 14, 68, 8), c.row14) << p.name << " " << c.keys;
    }
  }
}

TEST_F(Programs, KeysWithoutAVisibleChangeOnlyRedraw) {
  struct Case {
    const Program* program;
    std::string_view keys;
  };
  // No current scale without currents; wires coloured by their current
  // do not show the wire colour.
  const Case cases[] = {{&programs[1], "/"},
                        {&programs[1], "*"},
                        {&programs[1], "q"},
                        {&programs[0], "l"},
                        {&programs[0], "L"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.program->name << " " << c.keys);
    const std::string file = write(*c.program->file);
    run(c.program->run, "", file);
    const platform::Screen before = screen();
    run(c.program->run, c.keys, file);
    EXPECT_EQ(screen().pixels, before.pixels);
    EXPECT_EQ(platform::headless::screenText(screen()), platform::headless::screenText(before));
  }
}

TEST_F(Programs, EscWritesTwoLineEndsAndStopsWithStatusZero) {
  struct Case {
    const Program* program;
    std::string_view keys;
    int stopRow;
    int dataRow;  // where the highlighted piece's numbers end up
  };
  const Case cases[] = {
      // The legend leaves the cursor on row 11: two line ends, the report's
      // own line end, and the report on row 14.
      {&programs[0], "{ESC}", 14, 40},
      // After "+" the current line leaves it on row 42: the screen scrolls
      // up by three.
      {&programs[0], "+{ESC}", 42, 37},
      // Behind the card data on row 41: the screen scrolls up by two.
      {&programs[1], "{ESC}", 42, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.program->name << " " << c.keys);
    EXPECT_EQ(run(c.program->run, c.keys, write(*c.program->file)), 0);
    EXPECT_EQ(errors(), std::string(stopReport) + "\n");
    EXPECT_EQ(textAt(screen(), c.stopRow, 1, static_cast<int>(stopReport.size()) + 1),
              std::string(stopReport) + " ");
    EXPECT_EQ(textAt(screen(), c.stopRow - 1, 1, 1), " ");
    EXPECT_EQ(textAt(screen(), c.dataRow, 1, 4), c.keys.starts_with('+') ? "   2" : "   1");
  }
}

}  // namespace
}  // namespace wirelook
