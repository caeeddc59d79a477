// Every listing of the shared corpus opens to the main menu, or ends with
// the failure that the corpus names for it; the plot and the structure view
// of two of them against their golden pictures.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "lobedeck_fixture.h"
#include "tests/support/image.h"
#include "tests/support/screen.h"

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
  const fs::path listings = support::corpusFolder() / "listings";
  SKIP_WITHOUT_CORPUS(listings);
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

// Both traces of a real listing, as the plot showed them when it was built.
TEST_F(LobedeckTest, ThePlotOfTheTwoMetreYagiIsItsGoldenPicture) {
  const fs::path listing = support::corpusFolder() / "listings/2m_yagi.out";
  SKIP_WITHOUT_CORPUS(listing);
  writeFile("config.dat", "polar\r\nboth\r\nVRP\r\nplots/\r\nplt\r\n");
  EXPECT_EQ(run("2", listing.string()), 0);
  EXPECT_EQ(support::goldenDifference(screen(), "2m_yagi_both"), "");
}

// The first frame of the structure view, checked by eye when it was built,
// and the text rows around it.
TEST_F(LobedeckTest, TheStructureViewOfTheDipoleIsItsGoldenPicture) {
  const fs::path listing = support::corpusFolder() / "listings/20m_dipole_NT_50ohm.out";
  SKIP_WITHOUT_CORPUS(listing);
  writeFile("config.dat", startingConfig);
  EXPECT_EQ(run("3", listing.string()), 0);
  EXPECT_EQ(support::goldenDifference(screen(), "20m_dipole_first_frame"), "");

  // The result block over the picture's left edge, the panel and the data
  // of segment 1 with its current.
  EXPECT_EQ(screen().rowText(2),
            "IMPEDANCE= 3.88998E+01 +j -3.20689E+00                             AXIS LENGTH:");
  EXPECT_EQ(screen().rowText(3), "WAVELENGTH= 2.1414E+01 METERS");
  EXPECT_EQ(screen().rowText(4),
            "FREQUENCY= 1.4000E+01 MHZ                                             55.000");
  EXPECT_EQ(screen().rowText(5), "NORM. GAIN=  2.13  dBi");
  EXPECT_EQ(support::textAt(screen(), 14, 68, 8), "  70  30");
  EXPECT_EQ(screen().rowText(39),
            "SEG#  TAG    X1       Y1       Z1       X2       Y2       Z2      RAD");
  EXPECT_EQ(screen().rowText(40),
            "   1   1   0.0000  -5.1320   0.0000   0.0000  -4.6432   0.0000   0.0010");
  EXPECT_EQ(screen().rowText(41), "         current: 1.693700 mA  -28.1 deg.");
}

}  // namespace
}  // namespace lobedeck
