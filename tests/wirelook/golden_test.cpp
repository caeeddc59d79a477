// The first picture of each viewer on an example, pixel for pixel against its
// golden picture (tests/fixtures/README.md says how to draw one again after
// an intended change).

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/image.h"
#include "tests/support/paths.h"
#include "wirelook_testing.h"

namespace wirelook {
namespace {

struct Golden {
  std::string_view name;  // of the picture in tests/fixtures/goldens
  platform::Program program;
  std::string_view file;  // in examples/
};

const Golden goldens[] = {
    {"wirelook-out-yagi", wirelook_out::runWirelookOut, "yagi-nec2c.out"},
    {"wirelook-in-vertical", wirelook_in::runWirelookIn, "vertical.nec"},
};

using Goldens = ProgramTest;

TEST_F(Goldens, FirstPicturesOfTheExamplesAreTheirGoldenPictures) {
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(run(g.program, "", (support::examplesFolder() / g.file).string()), 0);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(support::goldenDifference(screen(), g.name), "");
  }
}

}  // namespace
}  // namespace wirelook
