// The peak block of the plot against a plain scan of the listing by words:
// the example listings as committed, and a horizontal Yagi over ground that
// nec2c solves here, for both pattern kinds.

#include <gtest/gtest.h>

#include <string>

#include "lobedeck/lobedeck.h"
#include "pipeline_testing.h"

namespace pipeline {
namespace {

class PeakBlockPipeline : public PipelineTest,
                          public ::testing::WithParamInterface<support::TestListing> {};

TEST_P(PeakBlockPipeline, ThePeakBlockIsWhatAPlainScanOfTheListingFinds) {
  const support::TestListing& source = GetParam();
  std::string listing = source.source().string();
  if (source.solvedHere) {
    const auto solved = solve(source.source());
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
                         ::testing::Values(support::TestListing{"dipole"},
                                           support::TestListing{"dipole-nec2c"},
                                           support::TestListing{"vertical-nec2c"},
                                           support::TestListing{"yagi-nec2c"},
                                           support::TestListing{"horizontal-yagi", true}),
                         support::testNameOf);

}  // namespace
}  // namespace pipeline
