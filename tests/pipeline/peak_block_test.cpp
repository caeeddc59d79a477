// The peak block of the plot against a plain scan of the listing by words:
// the example listings as committed, and a horizontal Yagi over ground that
// nec2c solves here, for both pattern kinds.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "lobedeck/lobedeck.h"
#include "pipeline_testing.h"

namespace pipeline {
namespace {

// A listing of examples/, or a deck of tests/fixtures/lobedeck solved here.
struct Source {
  std::string_view name;
  bool solvedHere;
};

void PrintTo(const Source& source, std::ostream* out) {
  *out << source.name;
}

class PeakBlockPipeline : public PipelineTest, public ::testing::WithParamInterface<Source> {};

TEST_P(PeakBlockPipeline, ThePeakBlockIsWhatAPlainScanOfTheListingFinds) {
  const Source& source = GetParam();
  std::string listing = (support::examplesFolder() / (std::string(source.name) + ".out")).string();
  if (source.solvedHere) {
    const auto solved = solve(support::fixturesFolder() / "lobedeck" / (std::string(source.name) + ".nec"));
    ASSERT_TRUE(solved);
    listing = *solved;
  }
  for (const bool azimuth : {false, true}) {
    SCOPED_TRACE(azimuth ? "HRP" : "VRP");
    folder().write("config.dat", std::string("lpolar\r\nboth\r\n") + (azimuth ? "HRP" : "VRP") +
                                     "\r\nplots/\r\npng\r\n");
    ASSERT_EQ(run(lobedeck::runLobedeck, "2", listing), 0);
    expectPeakBlockOf(rowsOf(screen()), linesOf(listing), azimuth);
  }
}

INSTANTIATE_TEST_SUITE_P(Listings, PeakBlockPipeline,
                         ::testing::Values(Source{"dipole", false}, Source{"dipole-nec2c", false},
                                           Source{"vertical-nec2c", false},
                                           Source{"yagi-nec2c", false},
                                           Source{"horizontal-yagi", true}),
                         [](const auto& source) {
                           std::string name(source.param.name);
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace pipeline
