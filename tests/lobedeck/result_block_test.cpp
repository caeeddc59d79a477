// The result block read back from the shadow text grid.

#include "lobedeck/result_block.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless.h"

namespace lobedeck {
namespace {

// Fixture: a headless console in plot mode and a pattern table with fixed texts and a peak gain,
// which each test may change before writing the block.
class ResultBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.console().setMode(platform::ScreenMode::plot);
    table_ = std::make_unique<nec::PatternTable>();
    table_->resistanceText = "3.88998E+01";
    table_->reactanceText = "-3.20689E+00";
    table_->wavelengthText = "WAVELENGTH= 2.1414E+01 METERS";
    table_->frequencyText = "FREQUENCY= 1.4000E+01 MHZ";
    table_->peakGain = 7.25f;
  }
  std::string row(int r) const { return session_.screen().rowText(r); }

  // The session starts with an empty key script, since writing the block reads no keys.
  platform::headless::Session session_{{}};
  std::unique_ptr<nec::PatternTable> table_;
};

// The gain is printed with a blank where a sign would go: 7.25 gives "NORM. GAIN=  7.25  dBi",
// -999.99 gives "NORM. GAIN= -999.99  dBi" and 0 gives "NORM. GAIN=  0  dBi".
TEST_F(ResultBlock, WritesFourRowsFromRowTwo) {
  writeResultBlock(session_.console(), *table_);
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), "IMPEDANCE= 3.88998E+01 +j -3.20689E+00");
  EXPECT_EQ(row(3), "WAVELENGTH= 2.1414E+01 METERS");
  EXPECT_EQ(row(4), "FREQUENCY= 1.4000E+01 MHZ");
  EXPECT_EQ(row(5), "NORM. GAIN=  7.25  dBi");
  EXPECT_EQ(row(6), "");
  // The cursor is left at column 1 of the row just below the block.
  EXPECT_EQ(session_.console().cursorRow(), 6);
  EXPECT_EQ(session_.console().cursorColumn(), 1);
}

TEST_F(ResultBlock, KeepsTheBlanksOfTheTexts) {
  // The texts go in unchanged, so "   88.5    " keeps its blanks and yields "IMPEDANCE=    88.5
  // +j  1.20000E+01".
  table_->resistanceText = "   88.5    ";
  table_->reactanceText = " 1.20000E+01";
  table_->wavelengthText = "  WAVELENGTH";
  // An empty frequency text leaves row 4 empty.
  table_->frequencyText = "";
  table_->peakGain = -999.99f;
  writeResultBlock(session_.console(), *table_);
  EXPECT_EQ(row(2), "IMPEDANCE=    88.5     +j  1.20000E+01");
  EXPECT_EQ(row(3), "  WAVELENGTH");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), "NORM. GAIN= -999.99  dBi");
}

TEST_F(ResultBlock, StartsAtRowTwoWhereverTheCursorIs) {
  session_.console().setColour(14);
  // Row 20 stays empty, so the block ignores the cursor position but keeps colour 14.
  session_.console().locate(20, 40);
  table_->peakGain = 0;
  writeResultBlock(session_.console(), *table_);
  EXPECT_EQ(row(2), "IMPEDANCE= 3.88998E+01 +j -3.20689E+00");
  EXPECT_EQ(row(5), "NORM. GAIN=  0  dBi");
  EXPECT_EQ(row(20), "");
  // Written in the colour in force.
  EXPECT_EQ(session_.screen().cell(2, 1).foreground, 14);
}

}  // namespace
}  // namespace lobedeck
