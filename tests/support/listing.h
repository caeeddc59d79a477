#pragma once
// NEC output listings written for the tests and the benchmarks: lines built
// by placing texts at exact columns, and one writer of the sections the
// readers look for, in the classic layout of the Fortran NEC-2 or in that of
// nec2c. The writer prints as each engine prints, with the engine's own
// formats and headings, not from the columns of the layout it is given: a
// wrong column in a layout then shows as a reading that fails.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nec/layout.h"

namespace support {

using Lines = std::vector<std::string>;

Lines operator+(Lines a, const Lines& b);

// The lines of a file, CR LF or LF ends taken off: a plain scan that tests
// hold the readers' results against.
Lines linesOf(const std::filesystem::path& file);

// The lines of a listing of several frequencies that open each frequency's
// sections (the framed heading "FREQUENCY"), by their index, found by a
// plain scan of words; and the listing of frequency `number` (from 1) alone:
// the lines before the first of them, and those of that frequency up to the
// next (the last frequency keeping the closing lines).
std::vector<std::size_t> frequencyHeadings(const Lines& listing);
Lines frequencyAlone(const Lines& listing, int number);

// A line with texts at columns counted from 1, blanks between them.
class Line {
 public:
  Line() = default;
  Line(int column, std::string_view text) { at(column, text); }
  explicit Line(std::string text) : text_(std::move(text)) {}

  Line& at(int column, std::string_view text);
  operator std::string() const { return text_; }  // NOLINT: lines are strings
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A number under a printf format, as NEC's Fortran formats print it.
std::string printed(const char* format, double value);

// A segment as a listing prints it: its centre, length, orientation angles
// in degrees, radius and tag, and the magnitude and phase of its current.
struct ListedSegment {
  double x = 0, y = 0, z = 0;
  double length = 0;
  double alpha = 0, beta = 0;
  double radius = 0.001;
  int tag = 1;
  double amps = 0;
  double phase = 0;
};

// A line of the radiation pattern: the angles, the vertical gain and the two
// fields; nec2c also prints the sense of the polarisation. The horizontal
// gain is -999.99, NEC's gain of no power, unless given; the total gain is
// printed as the sum of the two powers.
struct PatternPoint {
  double theta = 0, phi = 0, gain = 0, vertical = 0, horizontal = 0;
  const char* sense = "LINEAR";
  double horizontalGain = -999.99;
};

// One frequency of a sweep: the feed point's impedance, the currents of the
// segments (each segment's amps times `currentFactor`) and the pattern.
struct SweptFrequency {
  double megahertz = 14;
  double resistance = 50, reactance = 0;
  double currentFactor = 1;
  std::vector<PatternPoint> pattern;
};

// Theta 0 to 180 in steps of 10 for `phis` values of phi 5 degrees apart,
// the gain peaking at `peak` dBi broadside and the vertical field with it.
std::vector<PatternPoint> patternPeaking(double peak, int phis = 2);

// A dipole of five segments along z, carrying the most current in the middle.
std::vector<ListedSegment> fiveSegmentDipole();

// Three frequencies from 28 MHz, 0.25 MHz apart, each with its own
// impedance, currents and peak gain (7.88, 8.2 and 8.71 dBi); `phis` values
// of phi in each pattern.
std::vector<SweptFrequency> threeFrequencies(int phis = 2);
// The total gain of a vertical and a horizontal gain, dBi: the sum of their
// powers, a gain of -999.99 counting as none; -999.99 when both are.
double totalGainOf(double verticalGain, double horizontalGain);

struct ListingPrinting;

class ListingWriter {
 public:
  // nec::nec2cLayout writes as nec2c does, any other layout as the Fortran
  // NEC-2.
  explicit ListingWriter(const nec::ListingLayout& layout);

  // The program's banner, with the lines around it; the banner alone.
  Lines banner() const;
  std::string bannerLine() const;

  // The frequency section, of 14 MHz or of `megahertz` with its
  // wavelength; its frequency line alone.
  Lines frequencySection() const;
  Lines frequencySection(double megahertz) const;
  std::string frequencyLine() const;
  // The antenna-input-parameter heading, the lines after it, the impedance
  // line and what follows it; by default the impedance of a dipole.
  Lines inputSection() const;
  Lines inputSection(const std::string& impedanceLine) const;
  std::string impedanceLine(double resistance, double reactance) const;
  // The pattern heading and the lines after it, up to the first pattern line.
  Lines patternHeading() const;
  std::string patternLine(const PatternPoint& point) const;

  // The segmentation heading and the lines after it; a segment line; the
  // segment lines numbered from 1 and the empty line that ends them; and
  // the heading with the segment lines.
  Lines segmentationHead() const;
  std::string segmentLine(int number, const ListedSegment& segment) const;
  Lines segmentLines(const std::vector<ListedSegment>& segments) const;
  Lines segmentation(const std::vector<ListedSegment>& segments) const;
  // The echo of the excitation card, with the cards and empty lines around.
  Lines excitation() const;
  // The current heading and the lines after it; a current line; the
  // current lines of the segments; and the heading with the current lines.
  Lines currentHead() const;
  std::string currentLine(int number, double amps, double phase) const;
  Lines currentLines(const std::vector<ListedSegment>& segments) const;
  Lines currents(const std::vector<ListedSegment>& segments) const;
  // What follows the currents.
  Lines end() const;

  // A whole listing of a structure as NEC prints it: the banner, the
  // segmentation, the excitation, the currents and the end.
  Lines structureListing(const std::vector<ListedSegment>& segments) const;

  // A listing of several frequencies as NEC prints a sweep: the banner, the
  // segmentation and the excitation once, then for each frequency its
  // frequency section, input parameters, currents and pattern, and the end
  // after the last.
  Lines sweepListing(const std::vector<ListedSegment>& segments,
                     const std::vector<SweptFrequency>& frequencies) const;

 private:
  const ListingPrinting* printing_;
};

}  // namespace support
