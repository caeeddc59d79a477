// The listing viewer: its reading without the "EX" step and with room for
// 10,000 segments, its level colours and legend, and a structure without
// extent.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/numbers.h"
#include "wirelook_testing.h"

namespace wirelook_out {
namespace {

using namespace wirelook;

using ListingViewer = ProgramTest;

TEST_F(ListingViewer, ReadsAListingWithoutExcitationEchoCompletely) {
  const std::string listing = write(listingOf({{3.5, 4, 0, 1, 0, 0, 0.001, 1, 1.2e-3, 10.5},
                                               {0, 0, 5, 2, 90, 0, 0.001, 2, 0.35e-3, -20},
                                               {0, 1, 5, 2, 90, 0, 0.001, 3, 2.5e-3, 90}}));
  struct Case {
    std::string_view keys;
    std::string_view row40;
    std::string_view row41;
  };
  const Case cases[] = {
      {"", "   1   1   3.0000   4.0000   0.0000   4.0000   4.0000   0.0000   0.0010",
       "         current: 1.200000 mA   10.5 deg."},
      {"-", "   3   3   0.0000   1.0000   4.0000   0.0000   1.0000   6.0000   0.0010",
       "         current: 2.500000 milliamps at   90.0 deg."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(runWirelookOut, c.keys, listing), 0);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(screen().rowText(40), c.row40);
    EXPECT_EQ(screen().rowText(41), c.row41);
  }
}

TEST_F(ListingViewer, SegmentsTakeTheProgramsLevelColours) {
  struct Case {
    double milliamps;
    int colour;
  };
  // Levels 0 to 10 at currentScale 1, and beyond the top.
  const Case cases[] = {{0.05, 0},  {0.15, 0}, {0.25, 5},  {0.35, 1}, {0.45, 9}, {0.55, 2},
                        {0.65, 10}, {0.75, 3}, {0.85, 11}, {0.95, 4}, {1.0, 12}, {2.0, 12}};
  constexpr int background = 8;
  constexpr int highlight = 15;
  // The three axes stepped to the background colour: the picture then holds
  // the highlighted first segment and the second one only.
  constexpr std::string_view hideAxes = "xxxyyyyyyz";
  const viewer3d::PixelArea& picture = wirelook_out::viewerSetup.pictureArea;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.milliamps << " mA");
    const std::string listing =
        write(listingOf({alongX(0, 2, 0), alongX(0, 0.5f, 0, c.milliamps / 1000)}));
    ASSERT_EQ(run(runWirelookOut, hideAxes, listing), 0);
    EXPECT_GT(countColour(screen(), c.colour, picture), 0);
    EXPECT_GT(countColour(screen(), highlight, picture), 0);
    const int area = (picture.x2 - picture.x1 + 1) * (picture.y2 - picture.y1 + 1);
    EXPECT_EQ(countColour(screen(), background, picture) +
                  countColour(screen(), highlight, picture) +
                  countColour(screen(), c.colour, picture),
              area);
  }
}

TEST_F(ListingViewer, LegendInTheProgramsColoursRewrittenBySlashAndStar) {
  // Rows 19 to 10: levels 1 to 10; level 1 in black like the screen around it.
  constexpr std::array<int, 10> colours{0, 5, 1, 9, 2, 10, 3, 11, 4, 12};
  struct Case {
    std::string_view keys;
    std::string_view level1, level10;
  };
  const std::string listing = write(listingOf({alongX(0, 2, 0)}));
  for (const Case& c : {Case{"", "  0.100", "  1.000"}, Case{"/", "  0.091", "  0.909"},
                        Case{"*", "  0.110", "  1.100"}, Case{"/*", "  0.100", "  1.000"}}) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(run(runWirelookOut, c.keys, listing), 0);
    EXPECT_EQ(textAt(screen(), 19, 58, 7), c.level1);
    EXPECT_EQ(textAt(screen(), 10, 58, 7), c.level10);
    for (int level = 1; level <= 10; ++level) {
      EXPECT_EQ(screen().cell(20 - level, 64).foreground, colours[level - 1]) << level;
    }
  }
}

TEST_F(ListingViewer, HoldsTenThousandSegmentsAndRefusesMore) {
  struct Case {
    int segments;
    int status;
    std::string_view report;
    std::string_view row40;  // after "-": the last segment, or nothing
  };
  for (const Case& c :
       {Case{10000, 0, "", "%10000   0"},
        Case{10001, 1, "Subscript out of range in readStructure\n", "          "}}) {
    std::vector<ListedSegment> segments;
    for (int i = 1; i <= c.segments; ++i) {
      segments.push_back(alongX(static_cast<float>(i % 100), 0, 0, 1e-3, i % 1000));
    }
    EXPECT_EQ(run(runWirelookOut, "-", write(listingOf(segments))), c.status) << c.segments;
    EXPECT_EQ(errors(), c.report);
    EXPECT_EQ(textAt(screen(), 40, 1, 10), c.row40);
  }
}

// A short vertical from the ground in one segment: its first end lies at
// the origin but for the rounding of the sine and cosine of its angles, and
// its top end measures the view. With more segments the first end of the
// top one does, as before.
TEST_F(ListingViewer, AVerticalFromTheOriginOpensAtItsTopEnd) {
  struct Case {
    int segments;
    std::string_view axisLength;
  };
  // 2.2 m high: L = 1.1 x 2.2, or 1.1 x 1.65 for the top one of four segments.
  for (const Case& c : {Case{1, "    0.605"}, Case{4, "    0.454"}}) {
    std::vector<ListedSegment> vertical;
    const double length = 2.2 / c.segments;
    for (int i = 0; i < c.segments; ++i) {
      vertical.push_back({.z = length * (i + 0.5), .length = length, .alpha = 90, .amps = 1e-3});
    }
    EXPECT_EQ(run(runWirelookOut, "", write(listingOf(vertical))), 0);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(textAt(screen(), 4, 68, 9), c.axisLength) << c.segments;
  }
}

TEST_F(ListingViewer, StructureWithoutExtentFailsAfterPanelDataAndLegend) {
  struct Case {
    std::string_view what;
    std::vector<ListedSegment> segments;
  };
  const ListedSegment atTheOrigin{.length = 0, .amps = 1e-3};
  for (const Case& c :
       {Case{"no segment", {}}, Case{"one segment without length at the origin", {atTheOrigin}}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(runWirelookOut, "", write(listingOf(c.segments))), 1);
    EXPECT_EQ(errors(), "Illegal function call in applyWindow\n");
    EXPECT_EQ(textAt(screen(), 2, 68, 12), "AXIS LENGTH:");
    EXPECT_EQ(textAt(screen(), 4, 68, 9), "    0.000");
    EXPECT_EQ(textAt(screen(), 39, 1, 4), "SEG#");
    EXPECT_EQ(textAt(screen(), 40, 1, 4), "   1");
    EXPECT_EQ(textAt(screen(), 41, 10, 8), "current:");
    EXPECT_EQ(textAt(screen(), 19, 58, 7), "  0.100");
    // The legend left the cursor on row 11; the report follows its line end.
    EXPECT_EQ(textAt(screen(), 12, 1, 37), "Illegal function call in applyWindow ");
    // No frame: the picture was never painted.
    EXPECT_EQ(screen().pixel(200, 200), 0);
  }
}

}  // namespace
}  // namespace wirelook_out
