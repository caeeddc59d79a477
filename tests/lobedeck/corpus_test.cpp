// Every listing of the shared corpus opens to the main menu, or ends with
// the failure that the corpus names for it.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "lobedeck_fixture.h"

namespace lobedeck {
namespace {

struct ExpectedFailure {
  std::string_view listing;
  std::string_view report;
};

const ExpectedFailure expectedFailures[] = {
    // More than 3000 lines after the pattern heading.
    {"2m_EME_ant.out", "Indice fuori limite in parsePatternLine"},
    // NaN in every field column: no positive field value.
    {"10-20m-moxon.out", "Divisione per zero in summarisePattern"},
    // A current source: no antenna-input-parameter block.
    {"ex4_current_source_sq_loop.out", "Input oltre la fine del file in readPattern"},
};

TEST_F(LobedeckTest, EveryCorpusListingOpensOrEndsWithItsFailure) {
  const fs::path listings = fs::path(CORPUS_DIR) / "listings";
  if (!fs::is_directory(listings)) GTEST_SKIP() << "no corpus of listings at " << listings;
  writeFile("config.dat", startingConfig);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(listings)) files.push_back(entry.path());
  std::ranges::sort(files);
  int failuresMet = 0;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const auto failure = std::ranges::find(expectedFailures, name, &ExpectedFailure::listing);
    const int status = run("", file.string());
    if (failure == std::end(expectedFailures)) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(errors(), "");
      EXPECT_EQ(screen().rowText(4), std::string(22, ' ') + "N E C    L O B E D E C K");
    } else {
      ++failuresMet;
      EXPECT_EQ(status, 1);
      EXPECT_EQ(errors(), std::string(failure->report) + "\n");
    }
  }
  EXPECT_EQ(failuresMet, static_cast<int>(std::size(expectedFailures)));
}

}  // namespace
}  // namespace lobedeck
