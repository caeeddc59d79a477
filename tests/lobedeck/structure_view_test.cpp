// lobedeck's structure view on listings written in NEC's columns: the
// opening screen, its setup (colours, arrows, panel), the result block in
// every frame, Esc, a structure without extent and the reading it asks for.

#include "lobedeck/structure_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/numbers.h"
#include "tests/support/failure.h"
#include "tests/support/fit.h"
#include "tests/support/listing.h"
#include "tests/support/paths.h"
#include "tests/support/pattern.h"
#include "tests/support/program_run.h"
#include "tests/support/screen.h"

namespace lobedeck {
namespace {

using platform::headless::Session;
using support::blank;
using support::countColour;
using support::keysOf;
using support::Lines;
using support::operator+;
using support::textAt;
using Listed = support::ListedSegment;

const support::ListingWriter classic(nec::classicLayout);

// The segmentation table, the echo of the excitation card and the current
// table. A decoy current table with other currents stands before the echo.
Lines listingOf(const std::vector<Listed>& segments) {
  std::vector<Listed> decoys = segments;
  for (Listed& s : decoys) s.amps *= 1000;
  return classic.banner() + classic.segmentation(segments) + classic.currents(decoys) +
         classic.excitation() + classic.currents(segments) + classic.end();
}

class StructureView : public support::FolderTest {
 protected:
  // Runs the view until Esc (true) or until the keys are used up (false).
  bool show(Session& session, const std::string& file) {
    try {
      showStructureView(session.console(), file, pattern_, nec::Trace::vertical);
      return true;
    } catch (const platform::SessionEnded&) {
      return false;
    }
  }

  const nec::PatternTable pattern_ = support::cutsPattern(37, 0.0003f);
};

// Two segments: (2, 4, 0)-(4, 4, 0) at 1.2 mA and (0, 0, 4)-(0, 0, 6) at
// 0.35 mA; R is the distance of (2, 4, 0), the square root of 20.
const std::vector<Listed> twoSegments{{3, 4, 0, 2, 0, 0, 0.001, 1, 1.2e-3, 10.5},
                                      {0, 0, 5, 2, 90, 0, 0.001, 2, 0.35e-3, -20}};

TEST_F(StructureView, FirstFrameWithPanelDataLegendResultBlockAndOverlay) {
  Session session({});
  EXPECT_FALSE(show(session, write(listingOf(twoSegments))));
  const platform::Screen& screen = session.screen();
  EXPECT_EQ(screen.mode, platform::ScreenMode::view);
  // L = 2.2 R after the four zoom-out steps.
  EXPECT_EQ(textAt(screen, 4, 68, 9),
            platform::pictureForm("#####.###", 2.2 * std::sqrt(20.0) / 4));
  EXPECT_EQ(textAt(screen, 4, 68, 9), "    2.460");
  EXPECT_EQ(textAt(screen, 14, 68, 8), "  70  30");
  EXPECT_EQ(screen.rowText(24).substr(67), "  +/- KEY");
  EXPECT_EQ(screen.rowText(39),
            "SEG#  TAG    X1       Y1       Z1       X2       Y2       Z2      RAD");
  EXPECT_EQ(screen.rowText(40),
            "   1   1   2.0000   4.0000   0.0000   4.0000   4.0000   0.0000   0.0010");
  // The currents after the excitation echo, not the decoy before it.
  EXPECT_EQ(screen.rowText(41), "         current: 1.200000 mA   10.5 deg.");
  EXPECT_EQ(textAt(screen, 10, 58, 7), "  1.000");
  EXPECT_EQ(textAt(screen, 2, 1, 37), "IMPEDANCE= 7.30000E+01 +j 4.25000E+01");
  constexpr viewer3d::PixelArea belowText{10, 40, 450, 290};
  EXPECT_EQ(countColour(screen, 14, belowText), 2779);  // the overlay
  EXPECT_EQ(countColour(screen, 15, belowText), 61);    // segment 1, highlighted
  EXPECT_EQ(countColour(screen, 9, belowText), 29);     // segment 2 at level 3
  EXPECT_EQ(countColour(screen, 12, belowText), 0);     // segment 1's level lies under
}

// Rows 19 to 10 show levels 1 to 10 in their colours; a segment below a
// tenth of the scale is black.
TEST_F(StructureView, CurrentsTakeTheViewsLevelColours) {
  std::vector<Listed> segments = twoSegments;
  segments[1].amps = 0.05e-3;
  Session session({});
  EXPECT_FALSE(show(session, write(listingOf(segments))));
  const platform::Screen& screen = session.screen();
  constexpr int colours[] = {11, 3, 9, 1, 7, 8, 6, 5, 13, 12};
  for (int level = 1; level <= 10; ++level) {
    EXPECT_EQ(screen.cell(20 - level, 64).foreground, colours[level - 1]) << level;
  }
  constexpr viewer3d::PixelArea belowText{10, 40, 450, 290};
  EXPECT_EQ(countColour(screen, 0, belowText), 29);
}

// The Left arrow turns phi up from 70, the Right arrow down; theta has no
// limit.
TEST_F(StructureView, ArrowsTurnAndTiltTheView) {
  struct Case {
    int presses;
    std::string_view key;
    std::string_view row14;  // columns 68 to 75
  };
  const std::string listing = write(listingOf(twoSegments));
  for (const Case& c : {Case{7, "{RIGHT}", "   0  30"}, Case{8, "{RIGHT}", " 350  30"},
                        Case{36, "{LEFT}", "  70  30"}, Case{29, "{LEFT}", "   0  30"},
                        Case{19, "{UP}", "  70 220"}, Case{5, "{DOWN}", "  70 -20"}}) {
    std::string keys;
    for (int i = 0; i < c.presses; ++i) keys += c.key;
    SCOPED_TRACE(keys);
    Session session(keysOf(keys));
    EXPECT_FALSE(show(session, listing));
    EXPECT_EQ(textAt(session.screen(), 14, 68, 8), c.row14);
  }
}

TEST_F(StructureView, TheResultBlockIsWrittenInEveryFrame) {
  Session session(keysOf("b{LEFT}"));
  EXPECT_FALSE(show(session, write(listingOf(twoSegments))));
  EXPECT_TRUE(session.keysUsedUp());
  const platform::Screen& screen = session.screen();
  EXPECT_EQ(textAt(screen, 2, 1, 37), "IMPEDANCE= 7.30000E+01 +j 4.25000E+01");
  EXPECT_EQ(textAt(screen, 3, 1, 29), "WAVELENGTH= 2.1414E+01 METERS");
  EXPECT_EQ(textAt(screen, 4, 1, 25), "FREQUENCY= 1.4000E+01 MHZ");
  EXPECT_EQ(textAt(screen, 5, 1, 22), "NORM. GAIN=  2.13  dBi");
  constexpr viewer3d::PixelArea belowText{10, 40, 450, 290};
  EXPECT_EQ(countColour(screen, 14, belowText), 2789);
}

TEST_F(StructureView, EscReturnsOnAClearedTextScreen) {
  Session session(keysOf("{PGUP}b{ESC}"));
  EXPECT_TRUE(show(session, write(listingOf(twoSegments))));
  EXPECT_TRUE(session.keysUsedUp());
  const platform::Screen& screen = session.screen();
  EXPECT_EQ(screen.mode, platform::ScreenMode::text);
  EXPECT_TRUE(blank(screen));
}

TEST_F(StructureView, AVerticalFromTheOriginOpensAtItsTopEnd) {
  // One segment from the origin up to z = 10.
  Session session({});
  EXPECT_FALSE(show(session, write(listingOf({{0, 0, 5, 10, 90, 0, 0.001, 1, 1e-3, 0}}))));
  // L = 1.1 x 10, zoomed out four steps to twice that.
  EXPECT_EQ(textAt(session.screen(), 4, 68, 9), "    5.500");
}

// Home shows every wire of the example listings in the structure view.
TEST_F(StructureView, HomeShowsEveryWireOfTheExamples) {
  int shown = 0;
  for (const auto& entry : std::filesystem::directory_iterator(support::examplesFolder())) {
    if (entry.path().extension() != ".out") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const nec::WireList wires = nec::readStructure(entry.path().string());
    EXPECT_EQ(support::homeMisses(structureViewSetup, wires), "");
    ++shown;
  }
  EXPECT_EQ(shown, 5);
}

TEST_F(StructureView, StructureWithoutExtentFailsBeforeAnythingIsDrawn) {
  // A segment without length at the origin, and no segment at all.
  for (const std::vector<Listed>& segments :
       {std::vector<Listed>{{0, 0, 0, 0, 0, 0, 0.001, 1, 1e-3, 0}}, std::vector<Listed>{}}) {
    Session session({});
    try {
      show(session, write(listingOf(segments)));
      ADD_FAILURE() << "no failure";
    } catch (const platform::Failure& failure) {
      EXPECT_EQ(failure.kind(), platform::FailureKind::illegalFunctionCall);
      EXPECT_EQ(failure.where(), "applyWindow");
    }
    const platform::Screen& screen = session.screen();
    EXPECT_EQ(screen.mode, platform::ScreenMode::view);
    EXPECT_TRUE(blank(screen));
  }
}

TEST_F(StructureView, HoldsAThousandSegments) {
  std::vector<Listed> segments(1000, Listed{1, 1, 1, 0.1, 0, 0, 0.001, 1, 1e-3, 0});
  Session session(keysOf("-"));
  EXPECT_FALSE(show(session, write(listingOf(segments))));
  EXPECT_EQ(textAt(session.screen(), 40, 1, 4), "1000");

  segments.push_back(segments.back());
  Session refused({});
  EXPECT_FAILURE(show(refused, write(listingOf(segments))),
                 platform::FailureKind::subscriptOutOfRange, "readStructure");
}

TEST_F(StructureView, MissingListingIsNotFound) {
  Session session({});
  EXPECT_FAILURE(show(session, missing()), platform::FailureKind::fileNotFound, "readStructure");
}

}  // namespace
}  // namespace lobedeck
