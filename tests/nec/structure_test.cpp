// The structure and current reader on small listings written with
// exact columns.

#include "nec/structure.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/failure.h"
#include "tests/support/listing.h"
#include "tests/support/program_run.h"

namespace nec {
namespace {

using platform::FailureKind;
using support::failureOf;
using support::Line;
using support::Lines;
using support::operator+;
using Segment = support::ListedSegment;

// The classic writer lays out every section in classicLayout's columns; segmentationHeader is the
// first line of its segmentation head, which the header test checks is exactly 66 characters long
// and then copies with a trailing blank to build a decoy.
const support::ListingWriter classic(classicLayout);
const std::string segmentationHeader = classic.segmentationHead().front();

// Fields run centre x, y, z, segment length, alpha, beta, radius, tag. The first segment points
// along +y (alpha 0, beta 90), so its ends are -1 ∓ 0.5 in y, which gives -1.5 and -0.5.
const std::vector<Segment> threeSegments = {
    {0, -1, 0, 1, 0, 90, 0.001, 1},
    {0, 0, 0, 1, 0, 90, 0.001, 1},
    {100, 0, 0, 0.1, 0, 90, 0.002, 2},
};

// The numbers in these lines are 1 to 3, but the reader pairs current lines with segments by
// order, so they fill segments 1 to 3 whatever number they carry.
Lines threeCurrents() {
  return {classic.currentLine(1, 1.5e-3, -28.068), classic.currentLine(2, 2.5e-2, 10.5),
          classic.currentLine(3, 1.7279e-5, 90)};
}

// A whole listing around the given segment lines.
Lines listingOf(const Lines& segments, const Lines& currents) {
  // The sections appear in the order the reader walks them: segmentation header, segment lines
  // ending with an empty line, the EX echo, the current header, then one current line per segment.
  return classic.banner() + classic.segmentationHead() + segments + classic.excitation() +
         classic.currentHead() + currents + classic.end();
}

// failureOf runs the read and returns the failure kind it ends with, or nullopt when it returns
// normally; both helpers default to structureViewReading.
class StructureReader : public support::FolderTest {
 protected:
  WireList read(const Lines& lines, StructureReading reading = structureViewReading) const {
    return readStructure(text(lines), reading);
  }
  std::optional<FailureKind> failureReading(const Lines& lines,
                                            StructureReading reading = structureViewReading) const {
    return failureOf([&] { readStructure(text(lines), reading); });
  }
};

TEST_F(StructureReader, ReadsSegmentsAndCurrents) {
  const WireList list = read(listingOf(classic.segmentLines(threeSegments), threeCurrents()));
  // Under structureViewReading the list holds 1000 segments, which the capacity test confirms by
  // failing at 1001.
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.capacity(), 1000);

  // Segments are numbered from 1. Position 0 stays zeroed, as the end of this test checks.
  const WireSegment& first = list.at(1);
  EXPECT_EQ(first.tag, 1);
  EXPECT_NEAR(first.x1, 0, 1e-7);
  EXPECT_FLOAT_EQ(first.y1, -1.5f);
  EXPECT_EQ(first.z1, 0);
  EXPECT_NEAR(first.x2, 0, 1e-7);
  EXPECT_FLOAT_EQ(first.y2, -0.5f);
  EXPECT_EQ(first.radius, 0.001f);
  EXPECT_EQ(first.currentAmps, 1.5e-3f);
  EXPECT_EQ(first.currentPhase, -28.068f);

  const WireSegment& last = list.at(3);
  EXPECT_EQ(last.tag, 2);
  EXPECT_FLOAT_EQ(last.x1, 100);
  EXPECT_FLOAT_EQ(last.y1, -0.05f);
  EXPECT_FLOAT_EQ(last.y2, 0.05f);
  EXPECT_EQ(last.radius, 0.002f);
  EXPECT_EQ(last.currentAmps, 1.7279e-5f);
  EXPECT_EQ(last.currentPhase, 90);
  EXPECT_EQ(list.at(2).currentAmps, 2.5e-2f);
  EXPECT_EQ(list.at(2).currentPhase, 10.5f);

  // The first end of the last segment is the farthest.
  EXPECT_FLOAT_EQ(list.extentSquared, 100 * 100 + 0.05f * 0.05f);
  // Position 0 is never used.
  EXPECT_EQ(list.at(0).tag, 0);
  EXPECT_EQ(list.at(0).currentAmps, 0);
}

TEST_F(StructureReader, EndsAreTheCentreMinusAndPlusHalfTheSegmentVector) {
  const Segment slanted{1, 2, 3, 2, 30, 60, 0.01, 5};
  const WireList list =
      read(listingOf(classic.segmentLines({slanted}), {classic.currentLine(1, 1, 0)}));
  // The expected ends are worked out in double, while the reader stores floats, hence the 1e-6
  // tolerances.
  const double r = std::acos(-1.0) / 180;
  // With length 2 the half-length is 1, so each end is the centre ∓ (cos a cos b, cos a sin b, sin
  // a) with no further scaling.
  const double dx = std::cos(30 * r) * std::cos(60 * r);
  const double dy = std::cos(30 * r) * std::sin(60 * r);
  const double dz = std::sin(30 * r);
  const WireSegment& s = list.at(1);
  EXPECT_NEAR(s.x1, 1 - dx, 1e-6);
  EXPECT_NEAR(s.y1, 2 - dy, 1e-6);
  EXPECT_NEAR(s.z1, 3 - dz, 1e-6);
  EXPECT_NEAR(s.x2, 1 + dx, 1e-6);
  EXPECT_NEAR(s.y2, 2 + dy, 1e-6);
  EXPECT_NEAR(s.z2, 3 + dz, 1e-6);
  EXPECT_NEAR(list.extentSquared, (1 - dx) * (1 - dx) + (2 - dy) * (2 - dy) + (3 - dz) * (3 - dz),
              1e-5);
}

// The float nearest pi / 180, 0.0174532924 (bits 3C8EFA35): 180 degrees
// make pi to single precision.
TEST_F(StructureReader, DegreesToRadiansIsTheFloatNearestPiOver180) {
  // Comparing the bit pattern rather than a nearby value rules out a neighbouring float.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(degreesToRadians), 0x3C8EFA35u);
  EXPECT_EQ(180 * degreesToRadians, 3.14159274f);
}

// With alpha 90 the direction is (0, 0, 1) whatever beta is (37 here). The cosine of 90 degrees is
// not exactly zero in floats, so x and y are checked near their centre values, while z must come
// out exactly 10 ∓ 1.
TEST_F(StructureReader, AlphaNinetyLiesAlongZ) {
  const WireList list = read(listingOf(classic.segmentLines({{3, -4, 10, 2, 90, 37, 0.01, 1}}),
                                       {classic.currentLine(1, 1, 0)}));
  const WireSegment& s = list.at(1);
  EXPECT_NEAR(s.x1, 3, 1e-6);
  EXPECT_NEAR(s.x2, 3, 1e-6);
  EXPECT_NEAR(s.y1, -4, 1e-6);
  EXPECT_NEAR(s.y2, -4, 1e-6);
  EXPECT_EQ(s.z1, 9);
  EXPECT_EQ(s.z2, 11);
}

// Centres 0.5, 1.5 and 2.5 with unit length give the third segment ends at x 2 and 3.
// extentSquared takes only first ends, so it is 2² = 4.
TEST_F(StructureReader, ExtentComesFromFirstEndsOnly) {
  // One straight wire of three unit segments running out from the origin.
  const std::vector<Segment> wire = {{0.5, 0, 0, 1, 0, 0, 0.001, 1},
                                     {1.5, 0, 0, 1, 0, 0, 0.001, 1},
                                     {2.5, 0, 0, 1, 0, 0, 0.001, 1}};
  const WireList list = read(listingOf(classic.segmentLines(wire), threeCurrents()));
  EXPECT_EQ(list.at(3).x1, 2);
  EXPECT_EQ(list.at(3).x2, 3);
  EXPECT_EQ(list.extentSquared, 4);  // not 9, the far tip
}

TEST_F(StructureReader, NoSegmentsGiveExtentZero) {
  // A lone empty line ends the segment list at once: no segments, and the extent stays at its
  // start value of 0.
  const WireList list = read(listingOf({""}, {}));
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.extentSquared, 0);
}

TEST_F(StructureReader, TagFields) {
  Lines segments = classic.segmentLines({threeSegments[0], threeSegments[0], threeSegments[0]});
  // The tag is a six-character field from column 95. These three lines give it an integer, a blank
  // field and a fraction.
  segments[0] = Line(segments[0]).at(95, "    12");
  segments[1] = Line(segments[1]).at(95, "      ");
  segments[2] = Line(segments[2]).at(95, "   2.5");
  const WireList list = read(listingOf(segments, threeCurrents()));
  EXPECT_EQ(list.at(1).tag, 12);
  EXPECT_EQ(list.at(2).tag, 0);
  EXPECT_EQ(list.at(3).tag, 2);  // a half goes to the even neighbour
}

TEST_F(StructureReader, ALineEndingBeforeTheTagReadsTagZero) {
  Lines segments = classic.segmentLines({threeSegments[1]});
  // Cutting the line to 80 characters drops the tag but keeps the radius, so the radius field lies
  // within the first 80 columns.
  segments[0] = segments[0].substr(0, 80);
  const WireList list = read(listingOf(segments, {classic.currentLine(1, 1, 0)}));
  EXPECT_EQ(list.at(1).tag, 0);
  EXPECT_EQ(list.at(1).radius, 0.001f);
}

TEST_F(StructureReader, AValueStartingOneColumnEarlyLosesItsFirstCharacter) {
  Lines segments = classic.segmentLines({{0, 0, 0, 0, 0, 0, 0, 1}});
  // The x field starts at column 8, so the minus sign in column 7 falls outside it and the value
  // reads as +100.
  segments[0] = Line(segments[0]).at(7, "-100.00000");  // columns 7 to 16
  const WireList list = read(listingOf(segments, {classic.currentLine(1, 1, 0)}));
  EXPECT_EQ(list.at(1).x1, 100);
}

TEST_F(StructureReader, ABlankSegmentLineIsASegmentOfZeros) {
  // A line of spaces is not the empty line that ends the list; it reads as a segment whose fields
  // are all zero. The trailing "" is what ends the list, giving count 2.
  const WireList list =
      read(listingOf({"     ", classic.segmentLine(2, threeSegments[2]), ""},
                     {classic.currentLine(1, 1, 0), classic.currentLine(2, 2, 0)}));
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.at(1).x1, 0);
  EXPECT_EQ(list.at(1).tag, 0);
  EXPECT_EQ(list.at(2).tag, 2);
}

TEST_F(StructureReader, CurrentsAreMatchedByOrder) {
  // The current lines are numbered 7, 3, 1, but they land on segments 1, 2, 3 in the order they
  // appear: the number in a current line plays no part.
  const Lines currents = {classic.currentLine(7, 7e-3, 70), classic.currentLine(3, 3e-3, 30),
                          classic.currentLine(1, 1e-3, 10)};
  const WireList list = read(listingOf(classic.segmentLines(threeSegments), currents));
  EXPECT_EQ(list.at(1).currentAmps, 7e-3f);
  EXPECT_EQ(list.at(1).currentPhase, 70);
  EXPECT_EQ(list.at(2).currentAmps, 3e-3f);
  EXPECT_EQ(list.at(3).currentAmps, 1e-3f);
}

// A failed solution prints NaN for the currents: the magnitude stays not a
// number, whatever the case and sign, rather than reading as 0 like other
// text; the phase reads as before.
TEST_F(StructureReader, CurrentsThatAreNotNumbersStaySo) {
  for (const std::string_view nan : {"NaN", "nan", "-nan", " NAN", "+NaN"}) {
    SCOPED_TRACE(nan);
    // The magnitude field is columns 74-84, the phase 86-93.
    const Lines currents = {
        Line(classic.currentLine(1, 1e-3, 10)).at(74, "           ").at(80, nan).at(86, "     NaN"),
        classic.currentLine(2, 2e-3, 20),
        Line(classic.currentLine(3, 3e-3, 30)).at(74, "  NaNo     ")};
    const WireList list = read(listingOf(classic.segmentLines(threeSegments), currents));
    EXPECT_TRUE(std::isnan(list.at(1).currentAmps));
    EXPECT_EQ(list.at(1).currentPhase, 0);
    EXPECT_EQ(list.at(2).currentAmps, 2e-3f);
    // Text that merely begins like it is text, as before.
    EXPECT_EQ(list.at(3).currentAmps, 0);
  }
}

TEST_F(StructureReader, SegmentationHeaderMustEndAtColumn66) {
  // The decoys carry the 8 blank lines the reader skips after a matched header, so they would be
  // read as segments if their headers matched; the count of 3 and tag 1 show the real section was
  // taken.
  ASSERT_EQ(segmentationHeader.size(), 66u);
  // A decoy section whose header carries a trailing blank, another one whose
  // header starts a column late: both are passed over.
  const Lines decoy =
      Lines{segmentationHeader + " "} + Lines(8, "") + classic.segmentLines({threeSegments[2]});
  const Lines late = Lines{Line(35, "- - - - SEGMENTATION DATA - - - -")} + Lines(8, "") +
                     classic.segmentLines({threeSegments[2]});
  const WireList list =
      read(decoy + late + listingOf(classic.segmentLines(threeSegments), threeCurrents()));
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.at(1).tag, 1);
}

TEST_F(StructureReader, CurrentHeaderIgnoresWhatFollowsColumn62) {
  Lines currents = classic.currentHead();
  // Text from column 64 on is ignored. The decoys, one starting a column late and one in
  // lowercase, do not match the header.
  currents[0] = Line(currents[0]).at(64, "AND SOME MORE");
  const Lines decoy = {Line(31, "- - - CURRENTS AND LOCATION - - -"),
                       Line(30, "- - - currents and location - - -")};
  const Lines lines = classic.segmentationHead() + classic.segmentLines({threeSegments[0]}) +
                      classic.excitation() + decoy + currents +
                      Lines{classic.currentLine(1, 4.25e-2, -3)};
  const WireList list = read(lines);
  EXPECT_EQ(list.at(1).currentAmps, 4.25e-2f);
  EXPECT_EQ(list.at(1).currentPhase, -3);
}

TEST_F(StructureReader, EmptyFirstSegmentLineConsumesNoCurrentLines) {
  // The file ends right after the 6 lines that follow the current header.
  const Lines lines =
      classic.segmentationHead() + Lines{""} + classic.excitation() + classic.currentHead();
  // The empty first segment line ends the list with count 0, so the reader needs no current lines
  // and reaching the end of the file here is not a failure.
  const WireList list = read(lines);
  EXPECT_EQ(list.count, 0);
}

TEST_F(StructureReader, SkipsToTheExcitationEchoBeforeTheCurrents) {
  // A current section before the "EX" line is passed over when the reader skips to it.
  const Lines early = classic.currentHead() + Lines{classic.currentLine(1, 9, 9)};
  const Lines lines = classic.segmentationHead() + classic.segmentLines({threeSegments[0]}) +
                      early + classic.excitation() + classic.currentHead() +
                      Lines{classic.currentLine(1, 1, 1)};
  EXPECT_EQ(read(lines).at(1).currentAmps, 1);
  // The second member of StructureReading turns off the skip to the EX echo, so the first current
  // section, with magnitude 9, is read instead.
  EXPECT_EQ(read(lines, {structureViewReading.capacity, false}).at(1).currentAmps, 9);
}

TEST_F(StructureReader, ExcitationEchoIsColumns27And28) {
  // Only uppercase "EX" starting at column 27 counts. Decoys at column 26, at column 28 and in
  // lowercase are passed over, so the section with magnitude 9 before the real echo is skipped and
  // the one with 2 is read.
  const Lines decoys = {Line(26, "EX   0"), Line(28, "EX   0"), Line(27, "ex   0")};
  const Lines lines = classic.segmentationHead() + classic.segmentLines({threeSegments[0]}) +
                      decoys + classic.currentHead() + Lines{classic.currentLine(1, 9, 9)} +
                      Lines{Line(27, "EX")} + classic.currentHead() +
                      Lines{classic.currentLine(1, 2, 2)};
  EXPECT_EQ(read(lines).at(1).currentAmps, 2);
}

TEST_F(StructureReader, WithoutTheExcitationStepAListingWithoutEXReads) {
  const Lines lines = classic.segmentationHead() + classic.segmentLines(threeSegments) +
                      classic.currentHead() + threeCurrents();
  // structureViewReading searches for an EX echo that never comes and runs off the end;
  // listingViewerReading reads the same lines without it.
  EXPECT_EQ(failureReading(lines), FailureKind::inputPastEnd);
  const WireList list = read(lines, listingViewerReading);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.at(3).currentPhase, 90);
}

std::vector<Segment> manySegments(int count) {
  std::vector<Segment> segments;
  // Unit vectors along x (alpha 0, beta 0) centred at i × 0.1 with length 0.1 put the last first
  // end at 99.9 - 0.05 = 99.85. The test allows 0.01 of slack for float rounding.
  for (int i = 0; i < count; ++i) segments.push_back({i * 0.1, 0, 0, 0.1, 0, 0, 0.001, 1});
  return segments;
}

Lines manyCurrents(int count) {
  Lines currents;
  // Current i carries i × 1e-5 amps, so segment 1000 gets 1e-2.
  for (int i = 1; i <= count; ++i) currents.push_back(classic.currentLine(i, i * 1e-5, 0));
  return currents;
}

TEST_F(StructureReader, HoldsItsCapacity) {
  const WireList list =
      read(listingOf(classic.segmentLines(manySegments(1000)), manyCurrents(1000)));
  EXPECT_EQ(list.count, 1000);
  EXPECT_EQ(list.at(1000).currentAmps, 1e-2f);
  EXPECT_NEAR(list.extentSquared, 99.85 * 99.85, 0.01);
}

TEST_F(StructureReader, OneSegmentLineBeyondTheCapacityIsOutOfRange) {
  const Lines lines = listingOf(classic.segmentLines(manySegments(1001)), manyCurrents(1001));
  // The first member of StructureReading is the capacity. 1001 lines fail at 1000 and read at
  // 1001, listingViewerReading allows 10000, and a capacity of 3 fails on 4 segments.
  EXPECT_EQ(failureReading(lines), FailureKind::subscriptOutOfRange);
  EXPECT_EQ(failureReading(lines, {1001, true}), std::nullopt);
  const WireList large = read(lines, listingViewerReading);
  EXPECT_EQ(large.count, 1001);
  EXPECT_EQ(large.capacity(), 10000);
  EXPECT_EQ(large.at(1001).currentAmps, 1.001e-2f);
  EXPECT_EQ(
      failureReading(listingOf(classic.segmentLines(manySegments(4)), manyCurrents(4)), {3, true}),
      FailureKind::subscriptOutOfRange);
}

TEST_F(StructureReader, FailsWhenTheFileIsMissing) {
  // A missing file fails as fileNotFound, with readStructure named as where the failure happened.
  EXPECT_FAILURE(readStructure(missing()), FailureKind::fileNotFound, "readStructure");
}

TEST_F(StructureReader, FailsAtEveryEndBeforeTheLastCurrentLine) {
  const Lines head = classic.segmentationHead();
  const Lines segments = classic.segmentLines(threeSegments);
  const Lines currents = classic.currentHead();
  const Lines allButEnd(segments.begin(), segments.end() - 1);
  // Each case cuts the listing at a different point before the last current line it needs.
  const struct {
    const char* where;
    Lines lines;
  } cases[] = {
      {"empty file", {}},
      {"no segmentation header", {"1", "", Line(34, "- - - - STRUCTURE - - - -")}},
      {"within the 8 lines after it", Lines(head.begin(), head.end() - 1)},
      {"before the empty line", head + allButEnd},
      {"before the EX line", head + segments + Lines{"", Line(26, "EX")}},
      {"before the current header", head + segments + classic.excitation()},
      {"within the 6 lines after it",
       head + segments + classic.excitation() + Lines(currents.begin(), currents.end() - 1)},
      {"before the last current line",
       head + segments + classic.excitation() + currents + Lines(2, "x")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureReading(c.lines), FailureKind::inputPastEnd) << c.where;
  }
  EXPECT_EQ(failureReading(head + segments + classic.excitation() + currents + Lines(3, "x")),
            std::nullopt);
}

TEST_F(StructureReader, FollowsTheColumnsOfTheLayoutItIsGiven) {
  // Each column field is {first column, width}, and each heading is {its columns, the text it must
  // hold}. Narrowing every field to 3 columns shows the reader takes its positions from the layout
  // alone.
  ListingLayout shifted = classicLayout;
  shifted.segmentationHeading = {{1, 3}, "SEG"};
  shifted.linesAfterSegmentationHeading = 1;
  shifted.centreX = {1, 3};
  shifted.centreY = {5, 3};
  shifted.centreZ = {9, 3};
  shifted.segmentLength = {13, 3};
  shifted.alpha = {17, 3};
  shifted.beta = {21, 3};
  shifted.radius = {25, 3};
  shifted.tag = {29, 3};
  shifted.excitationEcho = {{2, 2}, "EX"};
  shifted.currentHeading = {{1, 3}, "CUR"};
  shifted.linesAfterCurrentHeading = 0;
  shifted.currentMagnitude = {1, 3};
  shifted.currentPhase = {5, 3};
  // Segment line: centre (1, 2, 3), length 2, alpha 90, beta 0, radius 1, tag 7, so the ends run
  // along z from 2 to 4. "skipped" is the one line passed over after the heading, and " EX" puts
  // the echo at columns 2 and 3.
  const Lines lines = {"SEG", "skipped", "  1   2   3   2  90   0   1   7", "", " EX",
                       "CUR", "  5  45"};
  const WireList list = readStructure(write(lines), structureViewReading, shifted);
  ASSERT_EQ(list.count, 1);
  EXPECT_NEAR(list.at(1).x1, 1, 1e-6);
  EXPECT_NEAR(list.at(1).y1, 2, 1e-6);
  EXPECT_EQ(list.at(1).z1, 2);
  EXPECT_EQ(list.at(1).z2, 4);
  EXPECT_EQ(list.at(1).radius, 1);
  EXPECT_EQ(list.at(1).tag, 7);
  EXPECT_EQ(list.at(1).currentAmps, 5);
  EXPECT_EQ(list.at(1).currentPhase, 45);
}

}  // namespace
}  // namespace nec
