// The readers on listings in the layout of nec2c: small listings whose lines
// are printed with nec2c's own formats, and the example dipole, whose
// classic listing holds the numbers of its nec2c listing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nec/pattern.h"
#include "nec/structure.h"
#include "tests/support/failure.h"
#include "tests/support/listing.h"
#include "tests/support/paths.h"
#include "tests/support/program_run.h"

namespace nec {
namespace {

using platform::FailureKind;
using support::failureOf;
using support::Line;
using support::Lines;
using support::operator+;
using support::PatternPoint;

// One writer in nec2c's layout is shared by the whole file. banner is its banner line, for tests
// that build a listing line by line.
const support::ListingWriter nec2c(nec2cLayout);
const std::string banner = nec2c.bannerLine();

// What nec2c prints after the pattern of the last frequency.
Lines trailer(int card, int milliseconds) {
  // With these values every field prints at its narrowest, making the card 76 characters long, so
  // 80 bytes hold it with its terminator.
  char cardLine[80];
  std::snprintf(cardLine, sizeof cardLine, "  DATA CARD No:%4d EN %3d %5d %5d %5d %12.5E %12.5E",
                card, 0, 0, 0, 0, 0.0, 0.0);
  // Five lines: two empty ones, the card, an empty one, and the run time, for example "  TOTAL RUN
  // TIME: 1160 msec".
  return {"", "", cardLine, "", "  TOTAL RUN TIME: " + std::to_string(milliseconds) + " msec"};
}

// The banner comes first so that the readers take nec2c's columns. Then come the frequency, input
// and pattern-heading sections, and callers append the pattern lines.
Lines head() {
  return nec2c.banner() + nec2c.frequencySection() + nec2c.inputSection() + nec2c.patternHeading();
}

class Nec2cPattern : public support::FolderTest {
 protected:
  // Every call writes listing.out again and reads it with readPattern's default arguments.
  std::unique_ptr<PatternTable> read(const Lines& lines) const {
    auto table = std::make_unique<PatternTable>();
    readPattern(write(lines), *table);
    return table;
  }
};

// The third value of each point is its gain, so peakGain is the larger of -3.25 and 4.5. The
// resistance text carries a leading blank where a minus sign would stand, and the reactance text a
// trailing blank. nextIndex is one past the two lines read.
TEST_F(Nec2cPattern, TheBannerSelectsTheLayout) {
  const PatternPoint points[] = {{30, 90, -3.25, 0.125, 1.5e-3}, {40, 180, 4.5, 2.5, 3.25}};
  const auto table =
      read(head() + Lines{nec2c.patternLine(points[0]), nec2c.patternLine(points[1])});
  EXPECT_EQ(table->frequencyText, "FREQUENCY : 1.4000E+01 MHz");
  EXPECT_EQ(table->wavelengthText, "WAVELENGTH: 2.1414E+01 Mtr");
  EXPECT_EQ(table->resistanceText, " 3.8881E+01");
  EXPECT_EQ(table->reactanceText, "-3.2154E+00 ");
  EXPECT_EQ(table->nextIndex, 3);
  for (int index = 1; index <= 2; ++index) {
    const PatternPoint& p = points[index - 1];
    EXPECT_EQ(table->value(thetaColumn, index), static_cast<float>(p.theta));
    EXPECT_EQ(table->value(phiColumn, index), static_cast<float>(p.phi));
    EXPECT_EQ(table->value(verticalColumn, index), static_cast<float>(p.vertical));
    EXPECT_EQ(table->value(horizontalColumn, index), static_cast<float>(p.horizontal));
  }
  EXPECT_FLOAT_EQ(table->peakGain, 4.5f);
}

// Read in the classic columns, no landmark is found, so the reading runs to the end of the file
// and fails there.
TEST_F(Nec2cPattern, WithoutTheBannerTheListingIsNotFound) {
  // Read in the classic columns, none of its landmarks is there.
  const Lines lines = nec2c.frequencySection() + nec2c.inputSection() + nec2c.patternHeading() +
                      Lines{nec2c.patternLine({0, 0, 1, 1, 1})};
  auto table = std::make_unique<PatternTable>();
  EXPECT_FAILURE(readPattern(write(lines), *table), FailureKind::inputPastEnd, "readPattern");
}

TEST_F(Nec2cPattern, OnlyALineBeforeTheFrequencyLineAnnouncesTheLayout) {
  // A classic listing whose banner comes after its frequency line keeps the
  // classic columns: the impedance is on the fourth line after the heading.
  const Lines classic = {Line(37, "FREQUENCY= 1.4000E+01 MHZ"),
                         Line(37, "WAVELENGTH= 2.1414E+01 METERS"),
                         banner,
                         Line(43, "- - - ANTENNA INPUT PARAMETERS - - -"),
                         "",
                         "",
                         "",
                         Line(62, "3.88998E+01-3.20689E+00"),
                         " DEGREES"};
  // The resistance text is the first 11 characters at column 62, the classic place, although the
  // banner stands in the file.
  const auto table = read(classic);
  EXPECT_EQ(table->frequencyText, "FREQUENCY= 1.4000E+01 MHZ");
  EXPECT_EQ(table->resistanceText, "3.88998E+01");
}

// The first character of the resistance text is blank for a positive value and a minus sign for a
// negative one. The reactance text always ends in a blank, for example -57876 gives "-5.7876E+04
// ".
TEST_F(Nec2cPattern, TheImpedanceKeepsItsSign) {
  const struct {
    double resistance, reactance;
    const char* resistanceText;
    const char* reactanceText;
  } cases[] = {
      {38.881, -3.2154, " 3.8881E+01", "-3.2154E+00 "},
      {-0.5695, -57876, "-5.6950E-01", "-5.7876E+04 "},
      {1.2e-3, 4.5421, " 1.2000E-03", " 4.5421E+00 "},
  };
  for (const auto& c : cases) {
    // Each case puts its own impedance line into the input section; everything else is head()'s
    // listing.
    const auto table = read(Lines{banner} + nec2c.frequencySection() +
                            nec2c.inputSection(nec2c.impedanceLine(c.resistance, c.reactance)) +
                            nec2c.patternHeading() + Lines{nec2c.patternLine({0, 0, 1, 1, 1})});
    EXPECT_EQ(table->resistanceText, c.resistanceText);
    EXPECT_EQ(table->reactanceText, c.reactanceText);
  }
}

TEST_F(Nec2cPattern, EverySenseWordLeavesTheFieldsWhole) {
  // A blank sense stands where both fields are zero and the axial ratio has none.
  for (const char* sense : {"LINEAR", "RIGHT ", "LEFT  ", "      "}) {
    // Each sense word is six characters wide, so the vertical and horizontal fields on either side
    // must read exactly. As the only line, its gain of -15.96 is the peak.
    const auto table =
        read(head() + Lines{nec2c.patternLine({5, 10, -15.96, 2.2249e-1, 1.6047e-11, sense})});
    EXPECT_EQ(table->value(verticalColumn, 1), 2.2249e-1f) << sense;
    EXPECT_EQ(table->value(horizontalColumn, 1), 1.6047e-11f) << sense;
    EXPECT_FLOAT_EQ(table->peakGain, -15.96f) << sense;
  }
}

TEST_F(Nec2cPattern, TrailerLinesAreNoGain) {
  // Card 12 and the run time stand under the gain; neither is a gain.
  const Lines pattern = {nec2c.patternLine({0, 0, 2.13, 1, 1}),
                         nec2c.patternLine({10, 0, 1.5, 1, 1})};
  const Lines after = trailer(12, 1160);
  const auto table = read(head() + pattern + after);
  EXPECT_FLOAT_EQ(table->peakGain, 2.13f);
  // end is 3 + 5 = 8. nextIndex counts the five trailer lines after the two pattern lines, yet the
  // rows at indexes 3 to 7 hold only zeros.
  const int end = 3 + static_cast<int>(after.size());
  EXPECT_EQ(table->nextIndex, static_cast<float>(end));
  for (int index = 3; index < end; ++index) {
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(table->value(row, index), 0) << index;
  }
  // With negative gains only, the best of them stays: the trailer is no pattern line.
  const auto negative =
      read(head() + Lines{nec2c.patternLine({0, 0, -5.48, 1, 1})} + trailer(5, 30));
  // If any trailer number, such as 5, 30 or a zero, were taken as a gain, it would beat -5.48.
  EXPECT_FLOAT_EQ(negative->peakGain, -5.48f);
}

TEST_F(Nec2cPattern, AFailedSolutionPrintsNaNWhichHoldsNoNumber) {
  const std::string nan =
      "    0.00      0.00      -nan     -nan     -nan        -nan      -nan LEFT          -NAN"
      "      -nan        -NAN      -nan";
  // Both lines hold only nan texts. Their fields read as zero, and peakGain keeps -999.999, which
  // no line replaced. Summarising such a table then fails with divisionByZero.
  const auto table = read(head() + Lines{nan, nan});
  EXPECT_EQ(table->value(verticalColumn, 1), 0);
  EXPECT_EQ(table->value(horizontalColumn, 2), 0);
  EXPECT_EQ(table->peakGain, -999.999f);  // a NaN gain is no gain
  EXPECT_FAILURE(summarisePattern(*table), FailureKind::divisionByZero, "summarisePattern");
}

// The leading-number rule reads digits on across blanks and tabs, so "1.5 2" gives 1.52 and "
// 12\t7" gives 127. The single-word rule gives 0 for any field holding a second word. A letter
// before the number, a nan, or an empty or blank field gives 0 under both rules.
TEST(NumberRule, ASingleWordRuleRefusesFieldsOfSeveralWords) {
  const struct {
    const char* text;
    double leading, singleWord;
  } cases[] = {
      {"   -999.99", -999.99, -999.99},
      {"  2.2249E-01", 0.22249, 0.22249},
      {"1.5E+00   ", 1.5, 1.5},
      {"", 0, 0},
      {"          ", 0, 0},
      {"    -nan", 0, 0},
      {"50 msec", 50, 0},
      {"5 EN   0  ", 5, 0},
      {"1.5 2", 1.52, 0},
      {"  12\t7", 127, 0},
      {"R  2.2249E-01", 0, 0},
      {"IN:  1.126", 0, 0},
  };
  for (const auto& c : cases) {
    // The field spans the whole text: it starts at column 1 with the text's length as its width,
    // which is 0 for the empty text.
    const Field whole{1, static_cast<int>(std::string_view(c.text).size())};
    EXPECT_DOUBLE_EQ(valueOf(c.text, whole, NumberRule::leadingNumber), c.leading) << c.text;
    EXPECT_DOUBLE_EQ(valueOf(c.text, whole, NumberRule::singleWord), c.singleWord) << c.text;
  }
}

// The segmentation and current sections.

const std::string segmentationHeading = nec2c.segmentationHead().front();

const std::vector<support::ListedSegment> twoSegments = {
    {0, -4.8876, 0, 0.4888, 0, 90, 0.001, 1, 1.6941e-3, -28.044},
    {-100, 0, 2.5, 0.1, 90, 0, 0.002, 12, 1.7278e-5, 90.001},
};

class Nec2cStructure : public support::FolderTest {};

TEST_F(Nec2cStructure, ReadsSegmentsAndCurrentsInBothReadings) {
  const std::string path = write(nec2c.structureListing(twoSegments));
  for (const StructureReading reading : {structureViewReading, listingViewerReading}) {
    const WireList list = readStructure(path, reading);
    ASSERT_EQ(list.count, 2);
    const WireSegment& first = list.at(1);
    EXPECT_EQ(first.tag, 1);
    EXPECT_NEAR(first.x1, 0, 1e-7);
    EXPECT_FLOAT_EQ(first.y1, -4.8876f - 0.2444f);
    EXPECT_FLOAT_EQ(first.y2, -4.8876f + 0.2444f);
    EXPECT_EQ(first.radius, 0.001f);
    EXPECT_EQ(first.currentAmps, 1.6941e-3f);
    EXPECT_EQ(first.currentPhase, -28.044f);
    const WireSegment& second = list.at(2);
    EXPECT_EQ(second.tag, 12);
    EXPECT_FLOAT_EQ(second.x1, -100);  // a minus sign in the field's first column
    EXPECT_FLOAT_EQ(second.z1, 2.45f);
    EXPECT_FLOAT_EQ(second.z2, 2.55f);
    EXPECT_EQ(second.radius, 0.002f);
    EXPECT_EQ(second.currentAmps, 1.7278e-5f);
    EXPECT_EQ(second.currentPhase, 90.001f);
    EXPECT_FLOAT_EQ(list.extentSquared, 100 * 100 + 2.45f * 2.45f);
  }
}

TEST_F(Nec2cStructure, TheSegmentationHeadingMustEndWithItsText) {
  // A heading with a trailing blank is passed over; the file ends unread.
  Lines lines = nec2c.structureListing(twoSegments);
  *std::ranges::find(lines, segmentationHeading) += " ";
  // The reader never finds the heading, so it reaches the end of the file, and readStructure
  // reports inputPastEnd.
  EXPECT_FAILURE(readStructure(write(lines)), FailureKind::inputPastEnd, "readStructure");
}

TEST_F(Nec2cStructure, SkipsToTheExcitationEchoInColumns21And22) {
  // An early current section, before the echo, is not read by lobedeck's reading.
  const Lines early = {Line(28, "-------- CURRENTS AND LOCATION --------"),
                       "",
                       "",
                       "",
                       "",
                       nec2c.currentLine(1, 9, 9),
                       nec2c.currentLine(2, 9, 9)};
  Lines lines = nec2c.structureListing(twoSegments);
  // The early section goes after the first empty line at or after index 9. Its currents of 9 tell
  // it apart from the real section.
  const auto firstEmpty = std::find(lines.begin() + 9, lines.end(), std::string());
  lines.insert(firstEmpty + 1, early.begin(), early.end());
  const std::string path = write(lines);
  // The reading without a reading argument skips to the excitation echo and so gets the real
  // current. The listing-viewer reading takes the early section's 9.
  EXPECT_EQ(readStructure(path).at(1).currentAmps, 1.6941e-3f);
  EXPECT_EQ(readStructure(path, listingViewerReading).at(1).currentAmps, 9);
}

// A file cut just before the last current line fails. Keeping that one line is enough for the
// reading to succeed, so it is the last line the reader needs.
TEST_F(Nec2cStructure, EndsBeforeTheLastCurrentLineAreInputPastEnd) {
  const Lines full = nec2c.structureListing(twoSegments);
  const auto lastCurrent = std::ranges::find(full, nec2c.currentLines(twoSegments).back());
  const Lines cut(full.begin(), lastCurrent);
  EXPECT_FAILURE(readStructure(write(cut)), FailureKind::inputPastEnd, "readStructure");
  EXPECT_EQ(failureOf([&] { readStructure(write(Lines(full.begin(), lastCurrent + 1))); }),
            std::nullopt);
}

// The example dipole: examples/dipole.out lays nec2c's numbers out in the
// classic columns, so both listings must read the same.

const std::filesystem::path examples = support::examplesFolder();

// The counts are asserted above 1332 (37 × 36) before the loop, so every compared value lies
// inside what both readings filled. The comparison is exact, since both files hold the same
// printed numbers, and the summaries must match too.
TEST(ExampleDipole, BothLayoutsReadTheSamePattern) {
  auto classic = std::make_unique<PatternTable>();
  auto fromNec2c = std::make_unique<PatternTable>();
  readPattern((examples / "dipole.out").string(), *classic);
  readPattern((examples / "dipole-nec2c.out").string(), *fromNec2c);
  EXPECT_EQ(std::stod(classic->resistanceText), std::stod(fromNec2c->resistanceText));
  EXPECT_EQ(std::stod(classic->reactanceText), std::stod(fromNec2c->reactanceText));
  EXPECT_EQ(classic->peakGain, fromNec2c->peakGain);
  // theta 0 to 180 by 5 for each phi from 0 to 350 by 10
  constexpr int patternLines = 37 * 36;
  ASSERT_GT(classic->nextIndex, patternLines);
  ASSERT_GT(fromNec2c->nextIndex, patternLines);
  for (int i = 1; i <= patternLines; ++i) {
    for (int row = 1; row <= 4; ++row) {
      ASSERT_EQ(classic->value(row, i), fromNec2c->value(row, i))
          << "row " << row << ", line " << i;
    }
  }
  EXPECT_EQ(summarisePattern(*classic), summarisePattern(*fromNec2c));
}

TEST(ExampleDipole, BothLayoutsReadTheSameStructure) {
  // Both files give 21 segments. Tags, z ends, radii and currents must match exactly, segment by
  // segment.
  const WireList classic = readStructure((examples / "dipole.out").string());
  const WireList fromNec2c = readStructure((examples / "dipole-nec2c.out").string());
  ASSERT_EQ(classic.count, 21);
  ASSERT_EQ(fromNec2c.count, 21);
  EXPECT_EQ(classic.extentSquared, fromNec2c.extentSquared);
  for (int i = 1; i <= 21; ++i) {
    const WireSegment& a = classic.at(i);
    const WireSegment& b = fromNec2c.at(i);
    EXPECT_EQ(a.tag, b.tag) << i;
    EXPECT_EQ(a.z1, b.z1) << i;
    EXPECT_EQ(a.z2, b.z2) << i;
    EXPECT_EQ(a.radius, b.radius) << i;
    EXPECT_EQ(a.currentAmps, b.currentAmps) << i;
    EXPECT_EQ(a.currentPhase, b.currentPhase) << i;
  }
}

// nec2c's name in a comment card of a classic listing announces nothing:
// only the banner above the first section heading does.
using QuotedBanner = support::FolderTest;

// The quoting line goes right after the first line containing "- COMMENTS -", at column 27.
// Reading must not fail, and every result must equal the plain file's.
TEST_F(QuotedBanner, AClassicListingReadsAsWithoutIt) {
  const Lines original = support::linesOf(examples / "dipole.out");
  const auto comments = std::ranges::find_if(
      original, [](const std::string& line) { return line.find("- COMMENTS -") != line.npos; });
  ASSERT_NE(comments, original.end());
  Lines quoting(original.begin(), comments + 1);
  quoting.push_back(Line(27, "AS PRINTED BY NUMERICAL ELECTROMAGNETICS CODE (nec2c)"));
  quoting.insert(quoting.end(), comments + 1, original.end());

  // The two files get different names, so both stay in the folder while they are read.
  const std::string plain = write(original, "\n", "plain.out");
  const std::string quoted = write(quoting, "\n", "quoted.out");
  auto expected = std::make_unique<PatternTable>();
  auto actual = std::make_unique<PatternTable>();
  readPattern(plain, *expected);
  ASSERT_EQ(failureOf([&] { readPattern(quoted, *actual); }), std::nullopt);
  EXPECT_EQ(actual->frequencyText, expected->frequencyText);
  EXPECT_EQ(actual->resistanceText, expected->resistanceText);
  EXPECT_EQ(actual->peakGain, expected->peakGain);
  EXPECT_EQ(actual->nextIndex, expected->nextIndex);
  EXPECT_TRUE(actual->values == expected->values);

  // The structure reading of the quoted file is checked the same way: 21 segments, with the last
  // end equal to the plain file's.
  const WireList structure = readStructure(quoted);
  ASSERT_EQ(structure.count, 21);
  EXPECT_EQ(structure.at(21).z2, readStructure(plain).at(21).z2);
}

}  // namespace
}  // namespace nec
