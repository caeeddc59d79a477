// lobedeck's screens on the examples, pixel for pixel against their golden
// pictures (tests/fixtures/README.md says how to draw one again after an
// intended change).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "lobedeck_fixture.h"
#include "tests/support/image.h"
#include "tests/support/nec2c.h"

namespace lobedeck {
namespace {

struct Golden {
  std::string_view name;     // of the picture in tests/fixtures/goldens
  std::string_view listing;  // in examples/
  std::string_view keys;
};

// The plot of both traces of a nec2c listing, the first frame of the
// structure view of a classic one, and the sweep page of a nec2c sweep at
// its eighth frequency.
const Golden goldens[] = {
    {"lobedeck-yagi-plot", "yagi-nec2c.out", "2"},
    {"lobedeck-dipole-view", "dipole.out", "3"},
    {"lobedeck-yagi-sweep-page", "yagi-sweep-nec2c.out", "F8{ENTER}4"},
};

TEST_F(LobedeckTest, ScreensOfTheExamplesAreTheirGoldenPictures) {
  writeFile("config.dat", "polar\r\nboth\r\nVRP\r\nplots/\r\nplt\r\n");
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(run(g.keys, (support::examplesFolder() / g.listing).string()), 0);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(support::goldenDifference(screen(), g.name), "");
  }
}

// The plot of the defaults, polar and VRP, stays as it was but for the peak
// block: each golden of it drawn again for the block differs from the
// picture before (goldens/before-peak-block) inside the block's corner,
// columns 56 to 80 of rows 1 to 5, and nowhere else.
TEST(PeakBlockGoldens, DifferFromThePicturesBeforeInTheCornerAlone) {
  const fs::path folder = support::fixturesFolder() / "goldens";
  for (const char* name : {"lobedeck-yagi-plot", "2m_yagi_both"}) {
    SCOPED_TRACE(name);
    const auto before =
        support::readPng(folder / "before-peak-block" / (std::string(name) + ".png"));
    const auto after = support::readPng(folder / (std::string(name) + ".png"));
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->width, after->width);
    ASSERT_EQ(before->height, after->height);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < after->height; ++y) {
      for (int x = 0; x < after->width; ++x) {
        if (before->at(x, y) == after->at(x, y)) continue;
        ++(x >= 440 && y < 80 ? inside : outside);
      }
    }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
  }
}

const std::array plotTypes{"polar", "lpolar", "linear"};
const std::array patternKinds{"VRP", "HRP"};

// NAME-TYPE-KIND, but the plot of the defaults of the yagi, which has its
// golden above.
std::string plotGoldenName(std::string_view listing, std::string_view type, std::string_view kind) {
  const std::string name =
      "plot-" + std::string(listing) + "-" + std::string(type) + "-" + std::string(kind);
  return name == "plot-yagi-nec2c-polar-VRP" ? "lobedeck-yagi-plot" : name;
}

class PlotGoldens : public LobedeckTest,
                    public ::testing::WithParamInterface<support::TestListing> {};

// Every plot type and pattern kind with both traces, each picture checked
// by eye when it was drawn.
TEST_P(PlotGoldens, EveryPlotTypeAndKindIsItsGoldenPicture) {
  const support::TestListing& listing = GetParam();
  std::string file = listing.source().string();
  if (listing.solvedHere) {
    const std::optional<fs::path> nec2c = support::findNec2c();
    if (!nec2c) GTEST_SKIP() << "nec2c is not installed (scripts/setup test installs it)";
    const support::Nec2cRun solved = support::runNec2c(*nec2c, listing.source(), ".");
    ASSERT_EQ(solved.status, 0) << "nec2c fails on " << listing.source();
    file = solved.listing.string();
  }
  for (const std::string_view type : plotTypes) {
    for (const std::string_view kind : patternKinds) {
      const std::string name = plotGoldenName(listing.name, type, kind);
      SCOPED_TRACE(name);
      writeFile("config.dat",
                std::string(type) + "\r\nboth\r\n" + std::string(kind) + "\r\nplots/\r\npng\r\n");
      EXPECT_EQ(run("2", file), 0);
      EXPECT_EQ(errors(), "");
      EXPECT_EQ(support::goldenDifference(screen(), name), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Listings, PlotGoldens,
                         ::testing::Values(support::TestListing{"dipole"},
                                           support::TestListing{"vertical-nec2c"},
                                           support::TestListing{"yagi-nec2c"},
                                           support::TestListing{"horizontal-yagi", true}),
                         support::testNameOf);

}  // namespace
}  // namespace lobedeck
