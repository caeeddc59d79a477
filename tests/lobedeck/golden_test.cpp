// lobedeck's screens on the examples, pixel for pixel against their golden
// pictures (tests/fixtures/README.md says how to draw one again after an
// intended change).

#include <string>
#include <string_view>

#include "lobedeck_fixture.h"
#include "tests/support/image.h"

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

}  // namespace
}  // namespace lobedeck
