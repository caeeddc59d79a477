// The frequency, input-parameter and radiation-pattern reader on
// small listings written with exact columns.

#include "nec/pattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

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
using support::printed;

// Every listing below is built from this writer's sections, so the expected frequency, wavelength
// and impedance texts are the ones it writes in the classic columns.
const support::ListingWriter classic(classicLayout);
const std::string frequencyLine = classic.frequencyLine();
// Starts at column 37, the same column as the frequency landmark; it is used where the frequency
// line is written by hand, so the wavelength must come from the line right after it.
const std::string wavelengthLine = Line(37, "WAVELENGTH= 2.1414E+01 METERS");

// Everything before the first pattern line; a pattern line appended after this is stored at index
// 1, and index 0 stays unused.
Lines head() {
  return classic.frequencySection() + classic.inputSection() + classic.patternHeading();
}

class PatternReader : public support::FolderTest {
 protected:
  // The table is 60 kB: keep it off the stack.
  std::unique_ptr<PatternTable> read(const Lines& lines) const {
    auto table = std::make_unique<PatternTable>();
    readPattern(text(lines), *table);
    return table;
  }
  // The table is thrown away: only the kind of failure matters, or nullopt when the whole read
  // completes.
  std::optional<FailureKind> failureReading(const Lines& lines) const {
    auto table = std::make_unique<PatternTable>();
    return failureOf([&] { readPattern(text(lines), *table); });
  }
};

// The four texts are copied as substrings and never parsed, so the exponent form "3.88998E+01"
// comes back exactly as printed.
TEST_F(PatternReader, CutsTheFourTextsUnchanged) {
  const auto table = read(head() + Lines{classic.patternLine({0, 0, 2.13, 0.5, 1.1})});
  EXPECT_EQ(table->frequencyText, "FREQUENCY= 1.4000E+01 MHZ");
  EXPECT_EQ(table->wavelengthText, "WAVELENGTH= 2.1414E+01 METERS");
  EXPECT_EQ(table->resistanceText, "3.88998E+01");
  EXPECT_EQ(table->reactanceText, "-3.20689E+00");
}

// In the classic layout the resistance field is the 11 characters from column 62 and the reactance
// field the 12 from column 73; "tail" at column 85 lies past both, and the blanks inside each
// field are kept.
TEST_F(PatternReader, TextsKeepTheirBlanksAndStopAtTheirWidth) {
  const std::string longFrequency = Line(37, "FREQUENCY= 1.4000E+01 MHZ    AND MORE TEXT");
  const std::string longWavelength = Line(37, "WAVELENGTH= 2.1414E+01 METERS    AND MORE");
  const std::string impedance = Line(62, "   88.5    ").at(73, "      -12.5 ").at(85, "tail");
  const auto table = read(Lines{longFrequency, longWavelength} + classic.inputSection(impedance) +
                          classic.patternHeading() + Lines{classic.patternLine({0, 0, 0, 1, 1})});
  EXPECT_EQ(table->frequencyText, "FREQUENCY= 1.4000E+01 MHZ   ");       // 28 characters
  EXPECT_EQ(table->wavelengthText, "WAVELENGTH= 2.1414E+01 METERS   ");  // 32
  EXPECT_EQ(table->resistanceText, "   88.5    ");
  EXPECT_EQ(table->reactanceText, "      -12.5 ");
}

// A field 28 characters wide from column 37 would reach column 64; this line stops at 62, so the
// text is cut at the line's end to 26 characters, with no padding added.
TEST_F(PatternReader, AFrequencyLineEndingAtColumn62GivesTwentySixCharacters) {
  const std::string shortLine = Line(37, "FREQUENCY= 1.4000E+01 MHZ ");  // ends at column 62
  ASSERT_EQ(shortLine.size(), 62u);
  const auto table = read(Lines{shortLine, wavelengthLine} + classic.inputSection() +
                          classic.patternHeading() + Lines{classic.patternLine({0, 0, 0, 1, 1})});
  EXPECT_EQ(table->frequencyText.size(), 26u);
  EXPECT_EQ(table->frequencyText, "FREQUENCY= 1.4000E+01 MHZ ");
}

TEST_F(PatternReader, FrequencyLandmarkIsExactAndCaseSensitive) {
  const Lines misses = {
      Line(36, "FREQUENCY= 9.0000E+00 MHZ"),  // a column early
      Line(38, "FREQUENCY= 9.0000E+00 MHZ"),  // a column late
      Line(37, "Frequency= 9.0000E+00 MHZ"),  // case
      Line(37, "FREQUENC"),                   // ends inside the field
  };
  // The misses come first, so if any of them were taken it would win over the real section and the
  // texts would read 9 MHz instead.
  const auto table = read(misses + classic.frequencySection() + classic.inputSection() +
                          classic.patternHeading() + Lines{classic.patternLine({0, 0, 0, 1, 1})});
  EXPECT_EQ(table->frequencyText, "FREQUENCY= 1.4000E+01 MHZ");
  EXPECT_EQ(table->wavelengthText, "WAVELENGTH= 2.1414E+01 METERS");
}

TEST_F(PatternReader, TheWordFrequencyAloneIsALandmark) {
  // Only the 9 characters are compared: a line that ends right after them matches.
  const auto table = read(Lines{Line(37, "FREQUENCY"), "next"} + classic.inputSection() +
                          classic.patternHeading() + Lines{classic.patternLine({0, 0, 0, 1, 1})});
  // A line shorter than the field gives just what it has, here the 9 characters of the landmark.
  EXPECT_EQ(table->frequencyText, "FREQUENCY");
  EXPECT_EQ(table->wavelengthText, "");  // "next" ends before column 37
}

TEST_F(PatternReader, InputParameterLandmarkIsExact) {
  const Lines misses = {
      Line(48, "ANTENNA INPUT PARAMETERS"),  // a column early
      Line(49, "ANTENNA INPUT PARAM"),       // ends inside the field
      Line(49, "antenna input parameters"),
  };
  // Were any of them taken, the fourth line after it would be read as the impedance.
  const Lines filler = {Line(62, "wrong      wrong"), Line(62, "wrong      wrong"),
                        Line(62, "wrong      wrong"), Line(62, "wrong      wrong")};
  // The misses and filler sit before the real input section: a false match would reach a filler
  // line four lines on and read "wrong" as the resistance.
  const auto table = read(classic.frequencySection() + misses + filler + classic.inputSection() +
                          classic.patternHeading() + Lines{classic.patternLine({0, 0, 0, 1, 1})});
  EXPECT_EQ(table->resistanceText, "3.88998E+01");
}

TEST_F(PatternReader, ImpedanceComesFromTheFourthLineAfterTheHeading) {
  Lines input = classic.inputSection();
  // Element 0 is the input-parameter heading and element 4 the impedance line; changing element 1
  // must not change what is read.
  input[1] = Line(62, "first      first");
  const auto table = read(classic.frequencySection() + input + classic.patternHeading() +
                          Lines{classic.patternLine({0, 0, 0, 1, 1})});
  EXPECT_EQ(table->resistanceText, "3.88998E+01");
}

TEST_F(PatternReader, LandmarksAreFoundOnlyInOrder) {
  // An input-parameter block before the frequency line is not seen; the file
  // ends before one follows it.
  EXPECT_EQ(failureReading(classic.inputSection() + classic.frequencySection() +
                           classic.patternHeading() + Lines{classic.patternLine({0, 0, 0, 1, 1})}),
            FailureKind::inputPastEnd);
}

// "DEGREES" starting in column 1, 2 or 3 marks the heading; the next line is then the first
// pattern line, stored at index 1 so that nextIndex becomes 2.
TEST_F(PatternReader, HeadingWordInColumnsOneToThreeIsFound) {
  for (const std::string& heading :
       {std::string("DEGREES  DEGREES"), std::string(" DEGREES"), std::string("  DEGREES  x")}) {
    const auto table = read(classic.frequencySection() + classic.inputSection() +
                            Lines{heading, classic.patternLine({5, 6, 1, 2, 3})});
    EXPECT_EQ(table->nextIndex, 2) << heading;
    EXPECT_EQ(table->value(thetaColumn, 1), 5) << heading;
  }
}

// The lines that start too far right, use lower case or stop short of the word do not count, so
// the pattern line with 99 and a gain of 50 lies before the heading and is never stored or
// counted.
TEST_F(PatternReader, HeadingWordFromColumnFourIsPassedOver) {
  const Lines lines = classic.frequencySection() + classic.inputSection() +
                      Lines{"   DEGREES  DEGREES",
                            classic.patternLine({99, 99, 50, 99, 99}),
                            "    DEGREES",
                            " DEGREE",
                            "degrees",
                            " DEGREES",
                            classic.patternLine({10, 20, 1.5, 0.25, 0.75})};
  const auto table = read(lines);
  EXPECT_EQ(table->nextIndex, 2);
  EXPECT_EQ(table->value(thetaColumn, 1), 10);
  EXPECT_EQ(table->value(phiColumn, 1), 20);
  // Only the line after " DEGREES" feeds the peak: 1.5, not the 50 before the heading.
  EXPECT_FLOAT_EQ(table->peakGain, 1.5f);
}

TEST_F(PatternReader, HeadingSearchStartsAfterTheImpedanceLine) {
  Lines input = classic.inputSection();
  // Element 2 is one of the four lines read on the way to the impedance line; the heading search
  // only begins after that line, so this heading is passed over and the line of sevens is not
  // stored.
  input[2] = " DEGREES";  // one of the four lines read in step 5
  const auto table = read(
      classic.frequencySection() + input +
      Lines{classic.patternLine({7, 7, 7, 7, 7}), "DEGREES", classic.patternLine({1, 2, 3, 4, 5})});
  EXPECT_EQ(table->nextIndex, 2);
  EXPECT_EQ(table->value(thetaColumn, 1), 1);
}

TEST_F(PatternReader, StoresEveryColumnOfALine) {
  // The gain column feeds peakGain, not the table values: the larger of -3.25 and 4.5 is 4.5.
  const auto table = read(head() + Lines{classic.patternLine({30, 90, -3.25, 0.125, 1.5e-3}),
                                         classic.patternLine({40, 180, 4.5, 2.5, 3.25})});
  EXPECT_EQ(table->nextIndex, 3);
  EXPECT_EQ(table->value(thetaColumn, 1), 30);
  EXPECT_EQ(table->value(phiColumn, 1), 90);
  EXPECT_EQ(table->value(verticalColumn, 1), 0.125f);
  EXPECT_EQ(table->value(horizontalColumn, 1), 1.5e-3f);
  EXPECT_EQ(table->value(thetaColumn, 2), 40);
  EXPECT_EQ(table->value(phiColumn, 2), 180);
  EXPECT_EQ(table->value(verticalColumn, 2), 2.5f);
  EXPECT_EQ(table->value(horizontalColumn, 2), 3.25f);
  EXPECT_FLOAT_EQ(table->peakGain, 4.5f);
  // thetaStart is the theta of the first stored line, 30 here.
  EXPECT_EQ(table->thetaStart, 30);
  // Column 0 and index 0 are never written: data columns start at 1 and pattern lines at index 1.
  for (int index = 0; index <= 2; ++index) EXPECT_EQ(table->value(0, index), 0);
  EXPECT_EQ(table->value(thetaColumn, 0), 0);
}

// The three gains of every line of the pattern proper, as printed, in
// either layout; the pattern proper ends at the first line that is no
// pattern line, and a pattern line after it keeps its columns but no gains.
TEST_F(PatternReader, KeepsTheGainsOfThePatternProperInEitherLayout) {
  // Three points make up the pattern proper; the first leaves out the two trailing fields and
  // falls back on the writer's defaults.
  const support::PatternPoint points[] = {
      {0, 0, -999.99, 0, 0},
      {10, 0, -3.25, 0.125, 1.5e-3, "LINEAR", 7.5},
      {20, 90, 4.5, 2.5, 3.25, "RIGHT", 4.5},
  };
  for (const ListingLayout* layout : knownLayouts) {
    SCOPED_TRACE(layout->name);
    const support::ListingWriter writer(*layout);
    Lines lines = writer.banner() + writer.frequencySection() + writer.inputSection() +
                  writer.patternHeading();
    for (const support::PatternPoint& point : points) lines.push_back(writer.patternLine(point));
    // The empty line ends the pattern proper; the line after it is still stored, at index 5, but
    // gets no gains.
    lines.push_back("");
    lines.push_back(writer.patternLine({30, 0, 9, 1, 1, "LINEAR", 9}));
    const auto table = read(lines);

    // patternLines counts only the pattern proper, so the line after the empty one is not in it.
    EXPECT_EQ(table->patternLines, 3);
    int index = 1;
    for (const support::PatternPoint& point : points) {
      // The expected total is what the listing prints: the writer's total rounded to two decimals
      // and read back.
      const float total =
          std::stof(printed("%.2f", support::totalGainOf(point.gain, point.horizontalGain)));
      EXPECT_EQ(table->gain(Gain::vertical, index), static_cast<float>(point.gain)) << index;
      EXPECT_EQ(table->gain(Gain::horizontal, index), static_cast<float>(point.horizontalGain))
          << index;
      EXPECT_EQ(table->gain(Gain::total, index), total) << index;
      ++index;
    }
    EXPECT_EQ(table->value(thetaColumn, 5), 30);
    for (const Gain gain : {Gain::vertical, Gain::horizontal, Gain::total}) {
      EXPECT_EQ(table->gain(gain, 5), 0);
    }
    EXPECT_FLOAT_EQ(table->peakGain, 9);  // the vertical gains of every pattern line, as before
  }
}

// The empty line takes index 2 and stores nothing, so the next line lands at 3 and nextIndex ends
// at 4.
TEST_F(PatternReader, EmptyLineTakesAnIndexAndStoresNothing) {
  const auto table = read(head() + Lines{classic.patternLine({0, 0, 1, 1, 1}), "",
                                         classic.patternLine({20, 0, 1, 2, 2})});
  EXPECT_EQ(table->nextIndex, 4);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(table->value(row, 2), 0) << row;
  EXPECT_EQ(table->value(thetaColumn, 3), 20);
}

// Unlike an empty line, this blank line is stored, as zeros; it is no pattern line, so its zero
// gain cannot lift the peak above -4.
TEST_F(PatternReader, BlankLineStoresZerosAndIsNoGain) {
  Lines lines = head() + Lines{classic.patternLine({10, 0, -5, 1, 1}), "      ",
                               classic.patternLine({20, 0, -4, 2, 2})};
  const auto table = read(lines);
  EXPECT_EQ(table->nextIndex, 4);
  EXPECT_EQ(table->peakGain, -4);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(table->value(row, 2), 0) << row;
}

// Only pattern lines, whose theta, phi and gain fields each begin with a
// number, take part in the gain maximum; every non-empty line is stored.
TEST_F(PatternReader, OnlyPatternLinesTakePartInTheGainMaximum) {
  struct Case {
    std::string_view what;
    std::string line;
    float peakGain;  // after two pattern lines of gains -3 and -2
  };
  const Case cases[] = {
      {"the run time", Line(20, "RUN TIME =     0.100"), -2},
      {"a heading", Line(5, "- - - NEXT SECTION 12 - - -"), -2},
      {"a line of blanks", "        ", -2},
      {"a number under theta only", Line(1, "   12 NOTE").at(20, "GAIN 3.5"), -2},
      {"no phi", Line(1, "   10.00").at(18, "       5.00"), -2},
      {"no theta", Line(10, "   10.00").at(18, "       5.00"), -2},
      {"NaN for the gain", Line(1, "    0.00").at(10, "    0.00").at(18, "       -nan"), -2},
      {"a pattern line", classic.patternLine({20, 0, -1.5, 1, 1}), -1.5f},
      {"signs and a point", Line(1, "   +.5").at(10, "   -10.").at(18, "      -.25"), -0.25f},
      {"blanks inside the numbers", Line(1, "   1 0").at(10, "  - 2 0").at(18, "    - 1. 5"),
       -1.5f},
  };
  const Lines block = {classic.patternLine({0, 0, -3, 1, 1}),
                       classic.patternLine({10, 0, -2, 1, 1})};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is the third line, index 3; nextIndex 4 shows it was stored whether or not it
    // counted towards the peak.
    const auto table = read(head() + block + Lines{c.line});
    EXPECT_FLOAT_EQ(table->peakGain, c.peakGain);
    EXPECT_EQ(table->nextIndex, 4);
  }
}

// A listing whose real gains are all negative and which ends with the run
// time and text lines keeps the best real gain.
TEST_F(PatternReader, TextLinesAfterTheBlockAreStoredButNoGain) {
  const Lines block = {classic.patternLine({0, 0, -3, 1, 1}),
                       classic.patternLine({10, 0, -2, 1, 1})};
  const Lines notes = {"", Line(20, "RUN TIME =     0.100"),
                       Line(5, "- - - NEXT SECTION 12 - - -")};
  // The empty line takes index 3 and the run time and heading take 4 and 5, so nextIndex is 6 and
  // the peak keeps the best real gain, -2.
  const auto table = read(head() + block + notes);
  EXPECT_FLOAT_EQ(table->peakGain, -2);
  EXPECT_EQ(table->nextIndex, 6);
  // Stored by the same column rule: no number in columns 1-9 of either line.
  EXPECT_EQ(table->value(thetaColumn, 4), 0);
  EXPECT_EQ(table->value(thetaColumn, 5), 0);
}

TEST_F(PatternReader, TextLineNumbersAreStoredByTheColumnRule) {
  // "GAIN 3.5" in the gain field starts with a letter, so no gain is read; "V=7" falls in the
  // vertical column's field.
  const std::string note = Line(1, "   12 NOTE").at(20, "GAIN 3.5").at(75, "V=7");
  const auto table = read(head() + Lines{note});
  EXPECT_EQ(table->value(thetaColumn, 1), 12);    // "   12 NOT" -> 12
  EXPECT_EQ(table->value(verticalColumn, 1), 0);  // "V=7" holds no leading number
  EXPECT_EQ(table->peakGain, -999.999f);          // no phi, no gain: not a pattern line
}

// Blanks inside a field are dropped before reading: "   1.5 2" reads as 1.52 and "   2 .5" at
// column 75 as 2.5 in the vertical column.
TEST_F(PatternReader, ABlankInsideAFieldIsIgnored) {
  const std::string line =
      Line(1, "   1.5 2").at(10, "    0.00").at(18, "    1.5 2").at(75, "   2 .5");
  const auto table = read(head() + Lines{line});
  EXPECT_FLOAT_EQ(table->value(thetaColumn, 1), 1.52f);
  EXPECT_FLOAT_EQ(table->peakGain, 1.52f);
  EXPECT_FLOAT_EQ(table->value(verticalColumn, 1), 2.5f);
}

// The starting value is -999.999, so a printed -999.99 is larger and is taken.
TEST_F(PatternReader, GainsOfMinus999Point99BeatTheStartingValue) {
  const auto table = read(head() + Lines{classic.patternLine({0, 0, -999.99, 1, 1}),
                                         classic.patternLine({10, 0, -999.99, 1, 1})});
  EXPECT_EQ(table->peakGain, -999.99f);
}

// With no non-empty line the peak keeps its starting value; the empty lines only advance
// nextIndex, from 1 to 4.
TEST_F(PatternReader, PeakGainStaysAtItsStartWithoutNonEmptyLines) {
  const auto none = read(head());
  EXPECT_EQ(none->peakGain, -999.999f);
  EXPECT_EQ(none->nextIndex, 1);
  const auto empties = read(head() + Lines{"", "", ""});
  EXPECT_EQ(empties->peakGain, -999.999f);
  EXPECT_EQ(empties->nextIndex, 4);
}

// Only the first frequency block gives the texts; the lines of the later block are stored as plain
// lines under running indices.
TEST_F(PatternReader, LaterFrequenciesFollowTheFirstBlock) {
  const Lines second = {"", Line(37, "FREQUENCY= 2.8000E+01 MHZ"),
                        Line(37, "WAVELENGTH= 1.0707E+01 METERS")};
  const auto table =
      read(head() + Lines{classic.patternLine({0, 0, 1, 1, 1})} + second + classic.inputSection() +
           classic.patternHeading() + Lines{classic.patternLine({90, 0, 6, 3, 4})});
  EXPECT_EQ(table->frequencyText, "FREQUENCY= 1.4000E+01 MHZ");
  EXPECT_EQ(table->wavelengthText, "WAVELENGTH= 2.1414E+01 METERS");
  // The first pattern line, then each line of the second block, input section and heading, then
  // the last pattern line, which therefore sits at index lines.
  const int lines = 1 +
                    static_cast<int>(second.size() + classic.inputSection().size() +
                                     classic.patternHeading().size()) +
                    1;
  EXPECT_EQ(table->nextIndex, lines + 1);
  EXPECT_EQ(table->value(thetaColumn, lines), 90);
  EXPECT_FLOAT_EQ(table->peakGain, 6);
}

TEST_F(PatternReader, ReadsCarriageReturnLineEnds) {
  const auto table = read(head() + Lines{classic.patternLine({0, 0, 2, 1, 1})});
  auto crlf = std::make_unique<PatternTable>();
  // The same listing written with carriage-return line ends must read the same as with plain line
  // ends.
  readPattern(write(head() + Lines{classic.patternLine({0, 0, 2, 1, 1})}, "\r\n", "crlf.out"),
              *crlf);
  EXPECT_EQ(crlf->frequencyText, table->frequencyText);
  EXPECT_EQ(crlf->reactanceText, table->reactanceText);
  EXPECT_EQ(crlf->nextIndex, table->nextIndex);
  EXPECT_EQ(crlf->value(horizontalColumn, 1), table->value(horizontalColumn, 1));
}

TEST_F(PatternReader, HoldsThreeThousandLines) {
  Lines lines = head();
  // patternCapacity lines fill indices 1 to patternCapacity; theta is i % 180 so the last line can
  // be told from the others.
  for (int i = 1; i <= patternCapacity; ++i)
    lines.push_back(classic.patternLine({static_cast<double>(i % 180), 0, 1, 1, 1}));
  const auto table = read(lines);
  EXPECT_EQ(table->nextIndex, patternCapacity + 1);
  EXPECT_EQ(table->value(thetaColumn, patternCapacity), patternCapacity % 180);
}

// Empty lines past the capacity store nothing, so they are allowed and still advance the index:
// 3000 lines and 5 empties give patternCapacity + 6.
TEST_F(PatternReader, EmptyLinesBeyondTheCapacityOnlyAdvanceTheIndex) {
  Lines lines = head();
  for (int i = 1; i <= patternCapacity; ++i) lines.push_back(classic.patternLine({1, 0, 1, 1, 1}));
  for (int i = 0; i < 5; ++i) lines.push_back("");
  const auto table = read(lines);
  EXPECT_EQ(table->nextIndex, patternCapacity + 6);
}

// A single space is non-empty, so it must be stored, and index 3002 lies past the table.
TEST_F(PatternReader, ANonEmptyLineBeyondTheCapacityIsOutOfRange) {
  Lines lines = head();
  for (int i = 1; i < patternCapacity; ++i) lines.push_back(classic.patternLine({1, 0, 1, 1, 1}));
  lines.push_back("");   // index 3000, empty
  lines.push_back("");   // 3001, empty: still fine
  lines.push_back(" ");  // 3002, a blank is not empty
  EXPECT_EQ(failureReading(lines), FailureKind::subscriptOutOfRange);
}

// The bound applies to a line only when it would store something: an empty line at 3001 passes, a
// full line at 3000 fits.
TEST_F(PatternReader, ParsePatternLineRefusesAnIndexBeyondTheTable) {
  auto table = std::make_unique<PatternTable>();
  EXPECT_FAILURE(parsePatternLine(classic.patternLine({1, 1, 1, 1, 1}), 3001, *table),
                 FailureKind::subscriptOutOfRange, "parsePatternLine");
  EXPECT_EQ(failureOf([&] { parsePatternLine("", 3001, *table); }), std::nullopt);
  EXPECT_EQ(failureOf([&] {
              parsePatternLine(classic.patternLine({1, 1, 1, 1, 1}), 3000, *table);
            }),
            std::nullopt);
}

TEST_F(PatternReader, FailsWhenTheFileIsMissing) {
  auto table = std::make_unique<PatternTable>();
  // missing() names a file that does not exist.
  EXPECT_FAILURE(readPattern(missing(), *table), FailureKind::fileNotFound, "readPattern");
}

// Each listing ends before the pattern heading, and every such end is reported as input past the
// end of the file.
TEST_F(PatternReader, FailsAtEveryEndBeforeTheHeading) {
  const Lines frequency = classic.frequencySection();
  const Lines input = classic.inputSection();
  const struct {
    const char* where;
    Lines lines;
  } cases[] = {
      {"empty file", {}},
      {"no frequency line", {"1", "", Line(20, "NO FREQUENCY HERE")}},
      {"no wavelength line", {"1", frequencyLine}},
      {"no input-parameter heading", frequency},
      {"three lines after the heading", frequency + Lines(input.begin(), input.begin() + 4)},
      {"no pattern heading", frequency + input},
      {"heading word from column 4 only", frequency + input + Lines{"   DEGREES"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureReading(c.lines), FailureKind::inputPastEnd) << c.where;
  }
}

// Each routine reports its own name; an untouched table has no positive field, so summarisePattern
// divides by zero.
TEST_F(PatternReader, FailuresNameTheRoutineWhereTheyArose) {
  auto table = std::make_unique<PatternTable>();
  EXPECT_FAILURE(readPattern(missing(), *table), FailureKind::fileNotFound, "readPattern");
  EXPECT_FAILURE(readPattern(write(classic.frequencySection()), *table), FailureKind::inputPastEnd,
                 "readPattern");
  EXPECT_FAILURE(parsePatternLine("x", 3001, *table), FailureKind::subscriptOutOfRange,
                 "parsePatternLine");
  EXPECT_FAILURE(summarisePattern(*table), FailureKind::divisionByZero, "summarisePattern");
}

TEST_F(PatternReader, TheFourthLineMayBeTheLastBeforeTheHeading) {
  const Lines input = classic.inputSection();
  // The heading, then four lines ending with the impedance line; the pattern heading follows
  // directly and no pattern line is stored, so nextIndex stays 1.
  const auto table =
      read(classic.frequencySection() + Lines(input.begin(), input.begin() + 5) + Lines{"DEGREES"});
  EXPECT_EQ(table->resistanceText, "3.88998E+01");
  EXPECT_EQ(table->nextIndex, 1);
}

TEST_F(PatternReader, FollowsTheColumnsOfTheLayoutItIsGiven) {
  // The same reader with every column moved: the readers hold no column of their own.
  ListingLayout shifted = classicLayout;
  // A field is a first column and a width: the frequency text from column 6, 5 wide, gives "12345"
  // from "FREQ 12345678", and the wavelength is cut from the next line's columns 1 to 3.
  shifted.frequencyLine = {{1, 4}, "FREQ"};
  shifted.frequencyText = {6, 5};
  shifted.wavelengthText = {1, 3};
  shifted.inputParameterHeading = {{1, 5}, "INPUT"};
  // The impedance is read from the first line after the input heading instead of the fourth.
  shifted.impedanceLine = 1;
  shifted.resistanceText = {1, 4};
  shifted.reactanceText = {6, 4};
  shifted.patternHeading = {{1, 3}, "ANG", true};
  // Five fields 3 wide from columns 1, 5, 9, 13 and 17 split " 10  20  -3   4   5" into 10, 20,
  // -3, 4 and 5.
  shifted.theta = {1, 3};
  shifted.phi = {5, 3};
  shifted.gain = {9, 3};
  shifted.vertical = {13, 3};
  shifted.horizontal = {17, 3};
  const Lines lines = {"FREQ 12345678", "WAVELENGTH", "INPUT",
                       "50.0 -3.5",     "ANG",        " 10  20  -3   4   5"};
  auto table = std::make_unique<PatternTable>();
  readPattern(write(lines), *table, shifted);
  EXPECT_EQ(table->frequencyText, "12345");
  EXPECT_EQ(table->wavelengthText, "WAV");
  EXPECT_EQ(table->resistanceText, "50.0");
  EXPECT_EQ(table->reactanceText, "-3.5");
  EXPECT_EQ(table->value(thetaColumn, 1), 10);
  EXPECT_EQ(table->value(phiColumn, 1), 20);
  EXPECT_EQ(table->peakGain, -3);
  EXPECT_EQ(table->value(verticalColumn, 1), 4);
  EXPECT_EQ(table->value(horizontalColumn, 1), 5);
}

TEST_F(PatternReader, ClassicBannerKeepsTheClassicLayout) {
  const Lines banner = {Line(37, "NUMERICAL ELECTROMAGNETICS CODE (NEC-2D)")};
  const auto table = read(banner + head() + Lines{classic.patternLine({0, 0, 1, 1, 1})});
  EXPECT_EQ(table->frequencyText, "FREQUENCY= 1.4000E+01 MHZ");
  // The classic banner keeps the layout it was given: the very same object comes back, and the
  // classic texts are read.
  EXPECT_EQ(&layoutAnnouncedBy(banner[0], classicLayout), &classicLayout);
}

// Statistics over indices 1 to 360.

class Summary : public ::testing::Test {
 protected:
  void SetUp() override { table_ = std::make_unique<PatternTable>(); }
  // Only theta and the two field columns are set; every other column stays zero.
  void store(int index, float theta, float vertical, float horizontal) {
    table_->values[thetaColumn][index] = theta;
    table_->values[verticalColumn][index] = vertical;
    table_->values[horizontalColumn][index] = horizontal;
  }
  std::unique_ptr<PatternTable> table_;
};

TEST_F(Summary, StepMaximumAndPeak) {
  store(1, 0, 1, 2);
  store(2, 5, 3, 0.5f);
  store(3, 10, 0.25f, 4);
  // Returns 200 / fieldPeak: the largest field of any column, 4 at index 3, gives 50. The step is
  // the first two thetas' difference, 5 - 0.
  EXPECT_FLOAT_EQ(summarisePattern(*table_), 200.0f / 4);
  EXPECT_EQ(table_->thetaStep, 5);
  EXPECT_EQ(table_->thetaMax, 10);
  EXPECT_EQ(table_->fieldPeak, 4);
}

// The step comes from the first two thetas only, so equal ones give 0.
TEST_F(Summary, EqualFirstThetasGiveStepZero) {
  store(1, 30, 1, 1);
  store(2, 30, 1, 1);
  summarisePattern(*table_);
  EXPECT_EQ(table_->thetaStep, 0);
}

// The maximum starts at 0, which negative thetas never exceed; the step is -80 - (-90) = 10.
TEST_F(Summary, NegativeThetasLeaveTheMaximumAtZero) {
  store(1, -90, 1, 1);
  store(2, -80, 1, 1);
  summarisePattern(*table_);
  EXPECT_EQ(table_->thetaMax, 0);
  EXPECT_EQ(table_->thetaStep, 10);
}

TEST_F(Summary, LooksAtIndicesOneTo360Only) {
  store(1, 0, 1, 1);
  // Indices 3 to 360 hold zeros and take part; index 361 is outside the range and is never looked
  // at.
  store(2, 10, 2, 2);  // fewer than 360 lines: the rest count as 0
  store(361, 170, 50, 50);
  EXPECT_FLOAT_EQ(summarisePattern(*table_), 100);
  EXPECT_EQ(table_->thetaMax, 10);
  EXPECT_EQ(table_->fieldPeak, 2);
  store(360, 20, 8, 0);
  // Index 360 is inside the range: its theta 20 becomes the maximum and its field 8 the peak, so
  // 200 / 8 = 25.
  EXPECT_FLOAT_EQ(summarisePattern(*table_), 25);
  EXPECT_EQ(table_->thetaMax, 20);
}

TEST_F(Summary, RepeatedCallsStartAfresh) {
  store(1, 0, 4, 1);
  store(2, 10, 1, 1);
  EXPECT_FLOAT_EQ(summarisePattern(*table_), 50);
  // Values left from an earlier call must not survive: the next call recomputes them from the
  // table.
  table_->fieldPeak = 1000;
  table_->thetaMax = 1000;
  EXPECT_FLOAT_EQ(summarisePattern(*table_), 50);
  EXPECT_EQ(table_->thetaMax, 10);
}

// An empty table and one whose fields are all negative both leave no positive peak to divide by.
TEST_F(Summary, NoPositiveFieldIsDivisionByZero) {
  EXPECT_FAILURE(summarisePattern(*table_), FailureKind::divisionByZero, "summarisePattern");
  store(1, 0, -1, -2);
  EXPECT_FAILURE(summarisePattern(*table_), FailureKind::divisionByZero, "summarisePattern");
}

// 200 / fieldPeak must be a finite single: a smaller peak is "Overflow",
// never an infinite scale that draws no curve.
TEST_F(Summary, APeakTooSmallForAFiniteScaleIsOverflow) {
  struct Case {
    float peak;
    std::optional<FailureKind> failure;
  };
  // 200 / 1e-36 is 2e38, below the largest float; 1e-38 and 1e-40 give more than that limit and
  // fail as overflow.
  for (const Case& c : {Case{1e-36f, std::nullopt}, Case{1e-38f, FailureKind::overflow},
                        Case{1e-40f, FailureKind::overflow}}) {
    store(1, 0, c.peak, 0);
    store(2, 10, 0, c.peak / 2);
    EXPECT_EQ(failureOf([&] { summarisePattern(*table_); }), c.failure) << c.peak;
    // The peak is stored even when the division fails.
    EXPECT_EQ(table_->fieldPeak, c.peak);
  }
}

TEST_F(PatternReader, LinesEndingBeforeColumn75GiveDivisionByZero) {
  Lines lines = head();
  // Only theta at column 1 and a gain field are written, so the field columns from 75 stay zero
  // and there is no positive peak.
  for (int i = 0; i < 10; ++i)
    lines.push_back(Line().at(1, printed("%8.2f", i * 10.0)).at(18, "      2.00"));
  const auto table = read(lines);
  EXPECT_FAILURE(summarisePattern(*table), FailureKind::divisionByZero, "summarisePattern");
  // The step is still set from the first two thetas, 0 and 10, before the division fails.
  EXPECT_EQ(table->thetaStep, 10);
}

}  // namespace
}  // namespace nec
