// Listings of several frequencies: each frequency read as the listing of
// that frequency alone (the sweep's text with the other frequencies cut
// out), the first one whole from the whole file, and the index of where each
// frequency starts and what it names.

#include "nec/listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "nec/pattern.h"
#include "nec/structure.h"
#include "tests/support/failure.h"
#include "tests/support/listing.h"
#include "tests/support/program_run.h"

namespace nec {
namespace {

using platform::FailureKind;
using support::failureOf;
using support::Lines;
using support::operator+;
using support::fiveSegmentDipole;
using support::SweptFrequency;
using support::threeFrequencies;

// Joins the table's texts and numbers into one '|'-separated string, so one EXPECT_EQ compares
// them all and a failure prints every field side by side. The numbers go through std::to_string,
// which prints a floating value with six decimals, so peak gains that differ only below that
// compare equal here.
std::string tableText(const PatternTable& table) {
  return table.frequencyText + "|" + table.wavelengthText + "|" + table.resistanceText + "|" +
         table.reactanceText + "|" + std::to_string(table.nextIndex) + "|" +
         std::to_string(table.peakGain) + "|" + std::to_string(table.thetaStart);
}

// Texts and scalars are compared through tableText; the value table is then compared whole with
// ==, and a difference there is reported without its position.
void expectSameTables(const PatternTable& actual, const PatternTable& expected) {
  EXPECT_EQ(tableText(actual), tableText(expected));
  EXPECT_TRUE(actual.values == expected.values) << "the value tables differ";
}

// The count is asserted first so that the loop, which runs 1 to count as at() is indexed from 1,
// stays inside both lists. std::tie puts all ten fields of a segment into one exact comparison,
// and a failure names the segment.
void expectSameWires(const WireList& actual, const WireList& expected) {
  ASSERT_EQ(actual.count, expected.count);
  EXPECT_EQ(actual.extentSquared, expected.extentSquared);
  for (int i = 1; i <= actual.count; ++i) {
    const WireSegment& a = actual.at(i);
    const WireSegment& e = expected.at(i);
    EXPECT_EQ(std::tie(a.tag, a.x1, a.y1, a.z1, a.x2, a.y2, a.z2, a.radius, a.currentAmps,
                       a.currentPhase),
              std::tie(e.tag, e.x1, e.y1, e.z1, e.x2, e.y2, e.z2, e.radius, e.currentAmps,
                       e.currentPhase))
        << "segment " << i;
  }
}

// Each test runs once per layout given at instantiation, writing a three-frequency sweep of the
// five-segment dipole in that layout.
class Sweep : public support::FolderTest,
              public ::testing::WithParamInterface<const ListingLayout*> {
 protected:
  const ListingLayout& layout() const { return *GetParam(); }
  support::ListingWriter writer() const { return support::ListingWriter(layout()); }
  // phis is handed to threeFrequencies and sets how many pattern lines each frequency gets; the
  // default of 2 keeps the listings short.
  Lines sweepLines(int phis = 2) const {
    return writer().sweepListing(fiveSegmentDipole(), threeFrequencies(phis));
  }

  // Each call reads into a new table, so nothing from an earlier reading is left in it.
  // readPattern is given classicLayout for both parameters. When index is passed, the reading
  // fills it, as the count of 3 checked after the first reading shows.
  std::unique_ptr<PatternTable> pattern(const platform::TextSource& listing,
                                        FrequencyIndex* index = nullptr) const {
    auto table = std::make_unique<PatternTable>();
    readPattern(listing, *table, classicLayout, index);
    return table;
  }
};

// The whole file is read once to build the index. Then, for each k, the cut that listingOf gives
// is read and compared with a file holding only that frequency's lines. Both the pattern reader
// and the two structure readings are checked.
TEST_P(Sweep, EachFrequencyReadsAsTheListingOfThatFrequencyAlone) {
  const Lines lines = sweepLines();
  FrequencyIndex index;
  const auto first = pattern(write(lines), &index);
  ASSERT_EQ(index.count(), 3);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("frequency " + std::to_string(k));
    // Each frequency gets its own file name, so the earlier files stay as they were written.
    const std::string alone =
        write(support::frequencyAlone(lines, k), "\n", "alone-" + std::to_string(k) + ".out");
    const platform::TextSource cut = listingOf(index, k);
    expectSameTables(*pattern(cut), *pattern(alone));
    for (const StructureReading reading : {structureViewReading, listingViewerReading}) {
      expectSameWires(readStructure(cut, reading), readStructure(alone, reading));
    }
  }
  // The first frequency is the whole file's.
  expectSameTables(*first, *pattern(listingOf(index, 1)));
  // The structure read straight from the file the index names must equal frequency 1's cut, as the
  // pattern comparison just above shows for the table.
  expectSameWires(readStructure(index.fileName), readStructure(listingOf(index, 1)));
  // The frequencies differ where it shows.
  EXPECT_NE(readStructure(listingOf(index, 1)).at(3).currentAmps,
            readStructure(listingOf(index, 3)).at(3).currentAmps);
  // These inequalities show the cuts differ from one another. Without them, a cut that always gave
  // the same frequency would still pass the comparisons above whenever frequencyAlone did the
  // same.
  EXPECT_NE(pattern(listingOf(index, 1))->resistanceText,
            pattern(listingOf(index, 3))->resistanceText);
}

TEST_P(Sweep, TheIndexNamesEachFrequencyAndWhereItsSectionsStart) {
  const Lines lines = sweepLines();
  const std::string file = write(lines);
  FrequencyIndex index;
  // readStructure fills the index just as readPattern does, here through the listing-viewer
  // reading.
  readStructure(file, listingViewerReading, classicLayout, &index);
  ASSERT_EQ(index.count(), 3);
  EXPECT_EQ(index.fileName, file);

  const std::string content = support::contentOf(file);
  const std::vector<std::size_t> headings = support::frequencyHeadings(lines);
  ASSERT_EQ(headings.size(), 3u);
  // The frequency text keeps the unit as the listing prints it: upper case in the classic layout,
  // mixed case in nec2c's.
  const std::string unit = &layout() == &nec2cLayout ? " MHz" : " MHZ";
  const std::vector<SweptFrequency> swept = threeFrequencies();
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("frequency " + std::to_string(k));
    const ListedFrequency& listed = index.at(k);
    const SweptFrequency& printed = swept[static_cast<std::size_t>(k - 1)];
    // listed.start is an offset into the file's content. The substring as long as the heading plus
    // one must be the heading line followed by its "\n", so start points at the first character of
    // that heading line.
    EXPECT_EQ(content.substr(listed.start, lines[headings[k - 1]].size() + 1),
              lines[headings[k - 1]] + "\n");
    // The index keeps the frequency as printed: the value in %.4E and then the unit, for example
    // 14 MHz gives "1.4000E+01 MHZ".
    EXPECT_EQ(listed.frequency, support::printed("%.4E", printed.megahertz) + unit);
    ASSERT_TRUE(listed.megahertz && listed.resistance && listed.reactance);
    EXPECT_DOUBLE_EQ(*listed.megahertz, printed.megahertz);
    // The impedance is parsed back from printed text, so only a relative tolerance of 1e-4 is
    // asked of it.
    EXPECT_NEAR(*listed.resistance, printed.resistance, 1e-4 * std::abs(printed.resistance));
    EXPECT_NEAR(*listed.reactance, printed.reactance, 1e-4 * std::abs(printed.reactance));
  }
  // The title gives the megahertz with three decimals followed by the position and the count. It
  // reads the same for both layouts.
  EXPECT_EQ(frequencyTitle(index, 2), "28.250 MHz (2 of 3)");
}

// More lines than the table holds in all, the first frequency's fitting: it
// is read alone, its own peak gain and no other's.
TEST_P(Sweep, TheFirstFrequencyAloneFillsTheTable) {
  // With 60 values of phi each frequency has 19 × 60 = 1140 pattern lines. The three frequencies
  // together exceed patternCapacity, which is asserted below.
  constexpr int phis = 60;  // 19 lines of theta for each of 60 values of phi
  const Lines lines = sweepLines(phis);
  // Without this assertion the test could pass without the table ever being full.
  ASSERT_GT(lines.size(), std::size_t{patternCapacity});
  const auto table = pattern(write(lines));
  const auto alone = pattern(write(support::frequencyAlone(lines, 1), "\n", "alone.out"));
  expectSameTables(*table, *alone);
  EXPECT_FLOAT_EQ(table->peakGain, 7.88f);
  // The pattern lines, the empty line after them and the one before the next
  // frequency's heading.
  EXPECT_EQ(table->nextIndex - 1, 19 * phis + 2);
}

// The parameter is a pointer and is compared by address. The generator gives the instances
// readable names instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Layouts, Sweep, ::testing::Values(&classicLayout, &nec2cLayout),
                         [](const auto& layout) {
                           return layout.param == &classicLayout ? "classic" : "nec2c";
                         });

class Frequencies : public support::FolderTest {};

// The listing is checked both whole and without its first two lines. Either way the index holds
// one frequency. That frequency's cut has no pieces and is named after the file itself, and its
// title is empty, since one frequency needs no "k of n".
TEST_F(Frequencies, AListingOfOneFrequencyIsItsWholeFile) {
  const support::ListingWriter classic(classicLayout);
  const Lines lines = classic.frequencySection() + classic.inputSection() +
                      classic.patternHeading() + Lines{classic.patternLine({0, 0, 2, 1, 1})};
  for (const Lines& listing : {lines, Lines(lines.begin() + 2, lines.end())}) {  // without heading
    const FrequencyIndex index = indexFrequencies(write(listing));
    ASSERT_EQ(index.count(), 1);
    EXPECT_TRUE(listingOf(index, 1).pieces.empty());
    EXPECT_EQ(listingOf(index, 1).name, index.fileName);
    EXPECT_EQ(index.at(1).frequency, "1.4000E+01 MHZ");
    // The resistance is compared exactly because it is parsed from the printed text "38.8998" and
    // not computed.
    EXPECT_EQ(index.at(1).resistance, 38.8998);
    EXPECT_EQ(frequencyTitle(index, 1), "");
  }
}

// A broken frequency fails when it is read, alone; the others read as ever.
TEST_F(Frequencies, ABrokenFrequencyFailsAloneWhenItIsRead) {
  const support::ListingWriter classic(classicLayout);
  const Lines sweep = classic.sweepListing(fiveSegmentDipole(), threeFrequencies());
  const std::vector<std::size_t> headings = support::frequencyHeadings(sweep);
  // Gives the sweep line of frequency k's input-parameter heading, found by scanning forward from
  // that frequency's heading.
  const auto inputHeading = [&](int k) {
    std::size_t i = headings[static_cast<std::size_t>(k - 1)];
    while (sweep[i].find("ANTENNA INPUT PARAMETERS") == std::string::npos) ++i;
    return i;
  };
  // Removes as many lines as classic.inputSection() has, starting at that heading. Only frequency
  // k's input block goes; every heading stays, so the index still counts three.
  const auto withoutInputBlock = [&](int k) {
    Lines lines = sweep;
    const auto at = lines.begin() + static_cast<std::ptrdiff_t>(inputHeading(k));
    lines.erase(at, at + static_cast<std::ptrdiff_t>(classic.inputSection().size()));
    return lines;
  };
  // Keeps four lines past the third heading. The third frequency starts, but its input block never
  // comes, so it is the broken one.
  const Lines endedEarly(sweep.begin(),
                         sweep.begin() + static_cast<std::ptrdiff_t>(headings[2] + 4));
  // The fourth line after frequency 2's input heading is its impedance line. The 23 characters
  // from column 62 become 8 + 3 + 9 + 3 = 23 characters of blanks and "NaN", so the line's length
  // and every other column stay as they were.
  Lines notANumber = sweep;
  notANumber[inputHeading(2) + 4].replace(
      61, 23, std::string(8, ' ') + "NaN" + std::string(9, ' ') + "NaN");

  // broken is the frequency that has been spoiled, and failure is what reading its pattern raises.
  // With nullopt, as for NaN, the pattern reads without failure, yet the index still holds no
  // impedance for it.
  const struct {
    const char* what;
    Lines lines;
    int broken;
    std::optional<FailureKind> failure;  // of its pattern
  } cases[] = {
      {"no input-parameter block", withoutInputBlock(2), 2, FailureKind::inputPastEnd},
      {"the run ended early", endedEarly, 3, FailureKind::inputPastEnd},
      {"an impedance that is no number", notANumber, 2, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = write(c.lines);
    const FrequencyIndex index = indexFrequencies(file);
    ASSERT_EQ(index.count(), 3);
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE("frequency " + std::to_string(k));
      auto table = std::make_unique<PatternTable>();
      const std::optional<FailureKind> failure =
          failureOf([&] { readPattern(listingOf(index, k), *table); });
      const bool broken = k == c.broken;
      EXPECT_EQ(failure, broken ? c.failure : std::nullopt);
      // An impedance is missing in the index exactly for the broken frequency, in all three cases.
      EXPECT_EQ(index.at(k).resistance.has_value(), !broken);
      EXPECT_EQ(index.at(k).reactance.has_value(), !broken);
      if (!broken) {
        const auto alone = std::make_unique<PatternTable>();
        // Every frequency that is not broken must read the same as its lines alone, so a broken
        // neighbour changes nothing in it. The file alone.out is overwritten on each pass.
        readPattern(write(support::frequencyAlone(c.lines, k), "\n", "alone.out"), *alone);
        expectSameTables(*table, *alone);
      }
    }
  }
}

// A count of exactly frequencyCapacity is indexed whole. One more is refused with
// subscriptOutOfRange, named after indexFrequencies.
TEST_F(Frequencies, MoreFrequenciesThanTheIndexHoldsAreRefused) {
  const support::ListingWriter classic(classicLayout);
  for (const int count : {frequencyCapacity, frequencyCapacity + 1}) {
    SCOPED_TRACE(count);
    Lines lines;
    for (int k = 0; k < count; ++k) {
      // Section k is at 1 + k/1000 MHz (k = 0 gives 1.000, k = 5 gives 1.005), so each frequency
      // differs. Checking the last one's value shows that the last section was indexed.
      const Lines section = classic.frequencySection(1 + k / 1000.0);
      lines.insert(lines.end(), section.begin(), section.end());
    }
    const std::string file = write(lines);
    if (count > frequencyCapacity) {
      EXPECT_FAILURE(indexFrequencies(file), FailureKind::subscriptOutOfRange, "indexFrequencies");
    } else {
      const FrequencyIndex index = indexFrequencies(file);
      EXPECT_EQ(index.count(), count);
      EXPECT_DOUBLE_EQ(index.at(count).megahertz.value(), 1 + (count - 1) / 1000.0);
    }
  }
}

// Frequency 1 from the whole file with the index; another through its cut;
// a broken first frequency passed over for the first that reads.
TEST_F(Frequencies, ReadFrequencyTakesTheWantedOneOrTheFirstThatReads) {
  const support::ListingWriter classic(classicLayout);
  std::vector<SweptFrequency> swept = threeFrequencies();
  // A fourth, readable frequency is added, so frequency 3 is not the last and "beyond the last"
  // must land on 4.
  swept.push_back({28.75, 55.0, 20.0, 1.2, support::patternPeaking(9.1)});
  const Lines good = classic.sweepListing(fiveSegmentDipole(), swept);
  // Frequencies 1 and 2 without a pattern that has a positive field.
  Lines noField = good;
  const std::vector<std::size_t> headings = support::frequencyHeadings(good);
  // Before frequency 3's heading, every line longer than 100 characters that holds "LINEAR" is cut
  // to 74 characters, which removes the fields past that point. Frequencies 1 and 2 then fail in
  // summarisePattern with divisionByZero.
  for (std::size_t i = 0; i < headings[2]; ++i) {
    if (noField[i].size() > 100 && noField[i].find("LINEAR") != std::string::npos) {
      noField[i] = noField[i].substr(0, 74);
    }
  }
  // A broken frequency 1 falls through to the first one that reads: 3 here, as 2 is broken too. A
  // broken frequency 2 fails instead. A wanted number beyond the count reads the last, 4. The
  // lines are held by reference to good and noField, which outlive the loop.
  const struct {
    const char* what;
    const Lines& lines;
    int wanted;
    int read;  // 0: the wanted one's failure
  } cases[] = {
      {"the first", good, 1, 1},
      {"the third", good, 3, 3},
      {"beyond the last", good, 9, 4},
      {"the first broken", noField, 1, 3},
      {"the third, the first broken", noField, 3, 3},
      {"the second, broken", noField, 2, 0},
  };
  // Holds the last reading the callback made, so after readFrequency returns it is the table of
  // the frequency it reports.
  std::unique_ptr<PatternTable> table;
  // Each reading into a fresh table, as the programs read.
  const FrequencyReading read = [&](const platform::TextSource& listing, FrequencyIndex* index) {
    // The callback reads one listing and summarises it; summarisePattern is where a pattern
    // without fields fails.
    table = std::make_unique<PatternTable>();
    readPattern(listing, *table, classicLayout, index);
    summarisePattern(*table);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = write(c.lines);
    FrequencyIndex index;
    // On failure the caller's index must be left empty, as it was before the call.
    if (c.read == 0) {
      EXPECT_FAILURE(readFrequency(file, c.wanted, index, read), FailureKind::divisionByZero,
                     "summarisePattern");
      EXPECT_EQ(index.count(), 0);  // left as it was
      continue;
    }
    EXPECT_EQ(readFrequency(file, c.wanted, index, read), c.read);
    // After a successful reading the index counts all four frequencies, whichever one was read.
    ASSERT_EQ(index.count(), 4);
    const auto alone = std::make_unique<PatternTable>();
    readPattern(write(support::frequencyAlone(c.lines, c.read), "\n", "alone.out"), *alone);
    expectSameTables(*table, *alone);
  }
  // Every frequency broken: the first one's failure.
  Lines allBroken = good;
  // Every pattern line of all four frequencies is cut in the same way, so no frequency can be
  // fallen back on. The failure reported is the one from reading frequency 1.
  for (std::string& line : allBroken) {
    if (line.size() > 100 && line.find("LINEAR") != std::string::npos) line = line.substr(0, 74);
  }
  FrequencyIndex index;
  EXPECT_FAILURE(readFrequency(write(allBroken), 1, index, read), FailureKind::divisionByZero,
                 "summarisePattern");
}

}  // namespace
}  // namespace nec
