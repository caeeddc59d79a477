// wirelook-out on listings of several frequencies: F chooses the
// frequency, whose screen after any keys is that of the listing of that
// frequency alone after the same keys; its bounds, a broken frequency, the
// window's title; and F as any other key for a listing of one frequency.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/hint_log.h"
#include "wirelook_testing.h"

namespace wirelook {
namespace {

using support::rowsOf;
using support::screenDifference;

class ListingViewerSweep : public ProgramTest {
 protected:
  static Lines sweepLines() {
    const support::ListingWriter classic(nec::classicLayout);
    return classic.sweepListing(support::fiveSegmentDipole(), support::threeFrequencies());
  }
  std::string writeSweep(const Lines& lines) const { return write(lines, "\n", "sweep.out"); }
  std::string writeAlone(const Lines& lines, int k) const {
    return write(support::frequencyAlone(lines, k), "\n", "alone" + std::to_string(k) + ".out");
  }
};

TEST_F(ListingViewerSweep, EachFrequencyShowsWhatItsOwnListingShows) {
  const Lines lines = sweepLines();
  const std::string sweep = writeSweep(lines);
  const struct {
    std::string_view before, after;
  } keys[] = {{"", ""},
              {"***", "+"},
              {"{PGUP}{RIGHT}n3{ENTER}x", "/{DOWN}-"},
              {"{HOME}", "A"},
              {"A{UP}", "{HOME}"}};
  for (int k = 1; k <= 3; ++k) {
    const std::string alone = writeAlone(lines, k);
    for (const auto& c : keys) {
      SCOPED_TRACE("frequency " + std::to_string(k) + ", keys " + std::string(c.before) + " F " +
                   std::string(c.after));
      EXPECT_EQ(support::choosingDifference(wirelook_out::runWirelookOut, sweep, alone, k, c.before,
                                            c.after),
                "");
    }
  }
  // The currents differ from one frequency to the next.
  ASSERT_EQ(run(wirelook_out::runWirelookOut, "", sweep), 0);
  const std::string first = screen().rowText(41);
  ASSERT_EQ(run(wirelook_out::runWirelookOut, "F2{ENTER}", sweep), 0);
  EXPECT_NE(screen().rowText(41), first);
}

// A number below 1 is frequency 1, one above the last the last; what is no
// whole number is asked again. The prompt stands where the segment-number
// prompt does.
TEST_F(ListingViewerSweep, FrequencyNumbersOutsideTheListingAreBroughtIntoIt) {
  const Lines lines = sweepLines();
  const std::string sweep = writeSweep(lines);
  const struct {
    std::string_view typed;
    int shown;
    std::string_view key = "F";
  } cases[] = {{"0", 1},     {"-3", 1}, {"4", 3}, {"x{ENTER}2", 2}, {"70000{ENTER}3", 3},
               {"2", 2, "f"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + std::string(c.typed));
    const support::ProgramRun chosen(wirelook_out::runWirelookOut,
                                     "*" + std::string(c.key) + std::string(c.typed) + "{ENTER}",
                                     sweep);
    const support::ProgramRun alone(wirelook_out::runWirelookOut, "*", writeAlone(lines, c.shown));
    EXPECT_EQ(screenDifference(chosen.screen(), alone.screen()), "");
  }
  ASSERT_EQ(run(wirelook_out::runWirelookOut, "Fx{ENTER}", sweep), 0);
  EXPECT_EQ(textAt(screen(), 20, 10, 25), "Enter frequency number? x");
  EXPECT_EQ(textAt(screen(), 21, 1, 16), "Redo from start ");
  EXPECT_EQ(textAt(screen(), 22, 1, 23), "Enter frequency number?");
}

// A frequency that does not read gives its report; after a key the view of
// the frequency before comes back, and Esc still stops the program with 0.
TEST_F(ListingViewerSweep, ABrokenFrequencyGivesItsReportAndTheViewComesBack) {
  const Lines lines = sweepLines();
  const std::vector<std::size_t> headings = support::frequencyHeadings(lines);
  const Lines endedEarly(lines.begin(),
                         lines.begin() + static_cast<std::ptrdiff_t>(headings[2] + 4));
  const std::string sweep = writeSweep(endedEarly);
  const std::string report = "Input past end of file in readStructure";

  ASSERT_EQ(run(wirelook_out::runWirelookOut, "*F2{ENTER}+F3{ENTER}", sweep), 0);
  EXPECT_EQ(errors(), report + "\n");
  const std::vector<std::string> rows = rowsOf(screen());
  EXPECT_NE(std::find(rows.begin(), rows.end(), report), rows.end());

  const support::ProgramRun after(wirelook_out::runWirelookOut, "*F2{ENTER}+F3{ENTER} -", sweep);
  const support::ProgramRun alone(wirelook_out::runWirelookOut, "*+-", writeAlone(endedEarly, 2));
  EXPECT_EQ(screenDifference(after.screen(), alone.screen()), "");

  EXPECT_EQ(run(wirelook_out::runWirelookOut, "F3{ENTER} {ESC}", sweep), 0);
  EXPECT_EQ(errors(), report + "\n" + std::string(stopReport) + "\n");
}

TEST_F(ListingViewerSweep, TheWindowTitleNamesTheFrequencyShown) {
  const std::string sweep = writeSweep(sweepLines());
  support::HintLog log(support::keysOf("F2{ENTER}F7{ENTER}"));
  const support::ProgramRun logged(wirelook_out::runWirelookOut, log, sweep);
  EXPECT_EQ(log.parts, (std::vector<std::string>{"28.000 MHz (1 of 3)", "28.250 MHz (2 of 3)",
                                                 "28.500 MHz (3 of 3)"}));
}

// The notes in the title are those of the frequency shown: one whose
// solution failed (its currents printed as NaN) says so beside its part of
// the file, and the next frequency takes the note back.
TEST_F(ListingViewerSweep, TheTitleNotesTheFailedSolutionOfTheFrequencyShown) {
  std::vector<support::SweptFrequency> frequencies = support::threeFrequencies();
  frequencies[1].currentFactor = std::numeric_limits<double>::quiet_NaN();
  const support::ListingWriter classic(nec::classicLayout);
  const Lines lines = classic.sweepListing(support::fiveSegmentDipole(), frequencies);
  const std::string sweep = writeSweep(lines);
  const struct {
    std::string_view keys;
    bool failed;
    std::string part;
  } cases[] = {{"", false, "28.000 MHz (1 of 3)"},
               {"F2{ENTER}", true, "28.250 MHz (2 of 3)"},
               {"F2{ENTER}F3{ENTER}", false, "28.500 MHz (3 of 3)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    support::HintLog log(support::keysOf(c.keys));
    const support::ProgramRun logged(wirelook_out::runWirelookOut, log, sweep);
    const std::string notes = log.notes.empty() ? "" : log.notes.back();
    EXPECT_EQ(notes.find("NEC's solution failed") != std::string::npos, c.failed) << notes;
    EXPECT_EQ(log.parts.back(), c.part);
  }
  EXPECT_EQ(support::choosingDifference(wirelook_out::runWirelookOut, sweep, writeAlone(lines, 2),
                                        2, "", "+"),
            "");
}

// For a listing of one frequency F is a key the viewer does not know: the
// keys around it act as without it.
TEST_F(ListingViewerSweep, AListingOfOneFrequencyTakesFAsAnyOtherKey) {
  const std::string listing = write(listingOf(support::fiveSegmentDipole()));
  const struct {
    std::string_view keys, without;
  } cases[] = {{"*F+", "*+"}, {"*f+F", "*+"}, {"*+F2{ENTER}", "*+2{ENTER}"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(run(wirelook_out::runWirelookOut, c.without, listing), 0);
    const platform::Screen expected = screen();
    ASSERT_EQ(run(wirelook_out::runWirelookOut, c.keys, listing), 0);
    EXPECT_EQ(screenDifference(screen(), expected), "");
  }
}

}  // namespace
}  // namespace wirelook
