#pragma once
// The radiation pattern of a NEC output listing: the frequency, wavelength
// and feed-point impedance texts, and every line after the pattern heading.

#include <array>
#include <string>
#include <string_view>

#include "nec/layout.h"
#include "nec/listing.h"

namespace nec {

// Lines after the pattern heading that the table holds.
inline constexpr int patternCapacity = 3000;

// Stands for every index past the last one of the table.
inline constexpr int indexPastTable = patternCapacity + 1;

// The index that a position formed from the pattern's numbers stands for:
// the nearest whole number, a half going to the even one; a position beyond
// the table, or one that is no number, gives indexPastTable.
int nearestIndex(float position);

// Rows of the value table; row 0 is not used.
enum PatternRow : int {
  thetaColumn = 1,       // first angle of a line, degrees
  verticalColumn = 2,    // vertically polarised field, the trace "vp"
  horizontalColumn = 3,  // horizontally polarised field, the trace "hp"
  phiColumn = 4,         // second angle of a line, degrees
};

// Which trace a curve of the plot or the pattern overlay draws, by the row of
// the value table it stands for: the overlay draws that row, the plot the
// vertical pattern for `vertical` and the horizontal (conical) one for any
// other. A trace word of config.dat that names neither curve gives
// `unnamed`, row 0, which is never written.
enum class Trace : int {
  unnamed = 0,
  vertical = verticalColumn,
  horizontal = horizontalColumn,
};

// The row of the value table that `trace` stands for.
constexpr int rowOf(Trace trace) {
  return static_cast<int>(trace);
}

// The three power gains of a pattern line, in dBi as the listing prints them.
enum class Gain : int {
  vertical = 0,
  horizontal = 1,
  total = 2,
};

struct PatternTable {
  // values[row][index]: index k holds the k-th line after the pattern
  // heading; index 0 and row 0 are never written.
  std::array<std::array<float, patternCapacity + 1>, 5> values{};
  float nextIndex = 1;  // a whole number, the index of the next line
  float thetaStart = 0;
  float thetaStep = 0;
  float thetaMax = 0;
  float fieldPeak = 0;
  float peakGain = 0;
  std::string frequencyText;   // at most 28 characters
  std::string wavelengthText;  // at most 32 characters
  std::string resistanceText;  // at most 11 characters
  std::string reactanceText;   // at most 12 characters
  // The pattern proper: the pattern lines that follow one another from
  // index 1, up to the first line that is none (an empty line, the run time,
  // the sections of a further frequency). Their gains, gains[gain][index],
  // are held for them alone.
  int patternLines = 0;
  std::array<std::array<float, patternCapacity + 1>, 3> gains{};

  float value(int row, int index) const { return values[row][index]; }
  float gain(Gain which, int index) const { return gains[static_cast<int>(which)][index]; }
};

// Fills the table from the listing `listing` in one forward pass, reading
// it in `layout` unless the listing's banner announces another
// (ListingReader). The table holds the lines after the pattern heading up to
// the end of the listing: of a listing of several frequencies, up to the
// framed heading of the second one, so that the first frequency reads as
// its own listing. Given `frequencies`, the reading goes on to the end of
// the file and notes every frequency there. Failures: "File non trovato",
// "Input oltre la fine del file", "Indice fuori limite".
void readPattern(const platform::TextSource& listing, PatternTable& table,
                 const ListingLayout& layout = classicLayout,
                 FrequencyIndex* frequencies = nullptr);

// Stores one line after the pattern heading at `index` by the columns of
// `layout`; an empty line stores nothing. Only a pattern line, whose theta,
// phi and gain fields each hold a number, takes part in peakGain; one that
// follows the pattern lines before it without a break extends the pattern
// proper, with its three gains. A non-empty line at an index beyond the
// capacity is "Indice fuori limite".
void parsePatternLine(std::string_view line, int index, PatternTable& table,
                      const ListingLayout& layout = classicLayout);

// Recomputes thetaStep, thetaMax and fieldPeak over indices 1 to 360 and
// returns the plot scale 200 / fieldPeak ("Divisione per zero" when 0,
// "Overflow" when the peak is too small for a finite scale).
float summarisePattern(PatternTable& table);

}  // namespace nec
