#include "tests/support/listing.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace support {

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Lines linesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  Lines lines;
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::size_t> frequencyHeadings(const Lines& listing) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    std::istringstream words(listing[i]);
    std::vector<std::string> framed{std::istream_iterator<std::string>(words), {}};
    const auto dashes = [](const std::string& word) {
      return word.find_first_not_of('-') == std::string::npos;
    };
    if (framed.size() >= 3 && std::ranges::count(framed, std::string("FREQUENCY")) == 1 &&
        std::ranges::all_of(
            framed, [&](const std::string& word) { return word == "FREQUENCY" || dashes(word); })) {
      found.push_back(i);
    }
  }
  return found;
}

Lines frequencyAlone(const Lines& listing, int number) {
  const std::vector<std::size_t> headings = frequencyHeadings(listing);
  if (headings.size() < 2) return listing;
  const auto k = static_cast<std::size_t>(number);
  const auto begin = listing.begin() + static_cast<std::ptrdiff_t>(headings[k - 1]);
  const auto end = k < headings.size() ? listing.begin() + static_cast<std::ptrdiff_t>(headings[k])
                                       : listing.end();
  Lines alone(listing.begin(), listing.begin() + static_cast<std::ptrdiff_t>(headings.front()));
  alone.insert(alone.end(), begin, end);
  return alone;
}

std::vector<PatternPoint> patternPeaking(double peak, int phis) {
  std::vector<PatternPoint> points;
  for (int phi = 0; phi < phis; ++phi) {
    for (int theta = 0; theta <= 180; theta += 10) {
      const double broadside = std::sin(theta * M_PI / 180);
      points.push_back({.theta = static_cast<double>(theta),
                        .phi = 5.0 * phi,
                        .gain = peak - 20 * (1 - broadside),
                        .vertical = broadside * (1 + peak / 10),
                        .horizontal = 0.1 * broadside});
    }
  }
  return points;
}

std::vector<ListedSegment> fiveSegmentDipole() {
  std::vector<ListedSegment> segments;
  for (int i = 0; i < 5; ++i) {
    segments.push_back({.z = i - 2.0,
                        .length = 1,
                        .alpha = 90,
                        .amps = 1e-3 * (3 - std::abs(2 - i)),
                        .phase = 10.0 * i});
  }
  return segments;
}

std::vector<SweptFrequency> threeFrequencies(int phis) {
  return {{28.0, 32.03, -12.58, 0.9, patternPeaking(7.88, phis)},
          {28.25, 36.1, -2.04, 1.0, patternPeaking(8.2, phis)},
          {28.5, 41.7, 8.83, 1.1, patternPeaking(8.71, phis)}};
}

Line& Line::at(int column, std::string_view text) {
  const auto begin = static_cast<std::size_t>(column - 1);
  if (text_.size() < begin + text.size()) text_.resize(begin + text.size(), ' ');
  text_.replace(begin, text.size(), text);
  return *this;
}

double totalGainOf(double verticalGain, double horizontalGain) {
  constexpr double noPower = -999.99;
  const auto power = [](double gain) { return gain <= noPower ? 0.0 : std::pow(10.0, gain / 10); };
  const double total = power(verticalGain) + power(horizontalGain);
  return total == 0 ? noPower : 10 * std::log10(total);
}

std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

namespace {

// A whole line under a printf format, as nec2c writes its lines.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...) {
  char text[256];
  va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  return text;
}

}  // namespace

// How one engine prints a listing: its fixed lines, and the lines that carry
// numbers.
struct ListingPrinting {
  Lines banner;
  std::size_t bannerLine;  // the banner's index in `banner`
  Lines frequencySection;
  std::size_t frequencyLine;  // the wavelength line follows it
  int frequencyColumn;
  const char* frequencyFormat;
  const char* wavelengthFormat;
  Lines inputHead;  // the heading and the lines up to the impedance line
  Lines inputEnd;   // the lines after it
  double resistance, reactance;
  std::string (*impedanceLine)(double resistance, double reactance);
  Lines patternHeading;
  std::string (*patternLine)(const PatternPoint& point);
  Lines segmentationHead;
  std::string (*segmentLine)(int number, const ListedSegment& segment);
  Lines excitation;
  Lines currentHead;
  std::string (*currentLine)(int number, double amps, double phase);
  Lines end;
};

namespace {

// The Fortran NEC-2: texts and numbers in fixed columns. Made on first use,
// since tests write listings when their own globals are made.
const ListingPrinting& classicPrinting() {
  static const ListingPrinting printing{
      .banner = {"1", "", Line(37, "NUMERICAL ELECTROMAGNETICS CODE (NEC-2D)"), ""},
      .bannerLine = 2,
      .frequencySection = {"1", Line(34, "- - - - - - FREQUENCY - - - - - -"), "",
                           Line(37, "FREQUENCY= 1.4000E+01 MHZ"),
                           Line(37, "WAVELENGTH= 2.1414E+01 METERS"), ""},
      .frequencyLine = 3,
      .frequencyColumn = 37,
      .frequencyFormat = "FREQUENCY= %10.4E MHZ",
      .wavelengthFormat = "WAVELENGTH= %10.4E METERS",
      .inputHead =
          {Line(43, "- - - ANTENNA INPUT PARAMETERS - - -"), "",
           "   TAG   SEG.    VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)",
           "   NO.   NO.    REAL        IMAG.       REAL        IMAG.       REAL        IMAG."},
      .inputEnd = {"", ""},
      .resistance = 38.8998,
      .reactance = -3.20689,
      .impedanceLine =
          [](double resistance, double reactance) {
            return formatted("%6d%6d%12.5E%12.5E%12.5E%12.5E%12.5E%12.5E%12.5E%12.5E%12.5E", 2, 22,
                             1.0, 0.0, 2.55336e-2, 2.10498e-3, resistance, reactance, 2.55336e-2,
                             2.10498e-3, 1.27668e-2);
          },
      .patternHeading =
          {Line(49, "- - - RADIATION PATTERNS - - -"), "",
           "  - - ANGLES - -           - POWER GAINS -       - - - POLARIZATION - - -",
           "  THETA     PHI        VERT.   HOR.    TOTAL      AXIAL     TILT   SENSE",
           " DEGREES  DEGREES       DB      DB      DB        RATIO     DEG."},
      .patternLine = [](const PatternPoint& p) -> std::string {
        return Line()
            .at(1, printed("%8.2f", p.theta))
            .at(10, printed("%8.2f", p.phi))
            .at(18, printed("%11.2f", p.gain))
            .at(29, printed("%8.2f", p.horizontalGain))
            .at(37, printed("%8.2f", totalGainOf(p.gain, p.horizontalGain)))
            .at(45, "    0.00000   -90.00  LINEAR")
            .at(75, printed("%13.5E", p.vertical))
            .at(90, "    0.00")
            .at(100, printed("%12.5E", p.horizontal))
            .at(113, "  -116.00");
      },
      .segmentationHead =
          {Line(34, "- - - - SEGMENTATION DATA - - - -"), "", Line(41, "COORDINATES IN METERS"), "",
           Line(26, "I+ AND I- INDICATE THE SEGMENTS BEFORE AND AFTER I"), "", "",
           "  SEG.   COORDINATES OF SEG. CENTER     SEG.     ORIENTATION ANGLES    WIRE",
           "  NO.       X         Y         Z       LENGTH     ALPHA     BETA      RADIUS"},
      .segmentLine = [](int number, const ListedSegment& s) -> std::string {
        return Line()
            .at(1, printed("%6.0f", number))
            .at(8, printed("%9.5f", s.x))
            .at(18, printed("%9.5f", s.y))
            .at(28, printed("%9.5f", s.z))
            .at(38, printed("%9.5f", s.length))
            .at(48, printed("%10.5f", s.alpha))
            .at(58, printed("%10.5f", s.beta))
            .at(69, printed("%9.5f", s.radius))
            .at(78, printed("%6.0f", number - 1))
            .at(84, printed("%5.0f", number))
            .at(89, printed("%5.0f", number + 1))
            .at(95, printed("%6.0f", s.tag));
      },
      .excitation =
          {"", "",
           Line(3, "***** DATA CARD NO.  1")
               .at(27, "EX   0     1     2     0  1.00000E+00  0.00000E+00"),
           Line(3, "***** DATA CARD NO.  2").at(27, "RP   0    19    37  1000  0.00000E+00"), ""},
      .currentHead =
          {Line(30, "- - - CURRENTS AND LOCATION - - -"), "", Line(34, "DISTANCES IN WAVELENGTHS"),
           "", "",
           "  SEG.  TAG    COORD. OF SEG. CENTER     SEG.            - - - CURRENT (AMPS) "
           "- - -",
           "  NO.   NO.     X        Y        Z      LENGTH     REAL        IMAG.       "
           "MAG.        PHASE"},
      .currentLine = [](int number, double amps, double phase) -> std::string {
        return Line()
            .at(1, printed("%6.0f", number))
            .at(7, "    1   0.0000  -0.2282   0.0000  0.02282   1.4945E-03 -7.9692E-04")
            .at(74, printed("%11.4E", amps))
            .at(86, printed("%8.3f", phase));
      },
      .end = {"", Line(41, "- - - POWER BUDGET - - -")},
  };
  return printing;
}

// nec2c: other headings, and every value in a printf field of its own.
const ListingPrinting& nec2cPrinting() {
  static const ListingPrinting printing{
      .banner = {"", "                              |  NUMERICAL ELECTROMAGNETICS CODE (nec2c) |",
                 ""},
      .bannerLine = 1,
      .frequencySection = {"", Line(32, "--------- FREQUENCY --------"),
                           Line(33, "FREQUENCY : 1.4000E+01 MHz"),
                           Line(33, "WAVELENGTH: 2.1414E+01 Mtr"), ""},
      .frequencyLine = 2,
      .frequencyColumn = 33,
      .frequencyFormat = "FREQUENCY : %10.4E MHz",
      .wavelengthFormat = "WAVELENGTH: %10.4E Mtr",
      .inputHead =
          {Line(25, "--------- ANTENNA INPUT PARAMETERS ---------"),
           "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)",
           "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY"},
      .inputEnd = {""},
      .resistance = 38.881,
      .reactance = -3.2154,
      // Tag, segment, then voltage, current, impedance and admittance (real and
      // imaginary) and the power.
      .impedanceLine =
          [](double resistance, double reactance) {
            return formatted(
                " %4d %5d %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E", 2, 22,
                1.0, 0.0, 2.5545e-2, 2.1125e-3, resistance, reactance, 2.5545e-2, 2.1125e-3,
                1.2772e-2);
          },
      .patternHeading =
          {Line(30, "---------- RADIATION PATTERNS -----------"), "",
           " ---- ANGLES -----     ----- POWER GAINS -----       ---- POLARIZATION ----",
           "  THETA      PHI       VERTC    HORIZ    TOTAL       AXIAL      TILT  SENSE",
           " DEGREES   DEGREES        DB       DB       DB       RATIO   DEGREES"},
      .patternLine =
          [](const PatternPoint& p) {
            return formatted(
                " %7.2f %9.2f  %8.2f %8.2f %8.2f %11.4f %9.2f %6s %11.4E %9.2f %11.4E %9.2f",
                p.theta, p.phi, p.gain, p.horizontalGain, totalGainOf(p.gain, p.horizontalGain),
                0.0, -90.0, p.sense, p.vertical, 0.0, p.horizontal, -115.98);
          },
      .segmentationHead =
          {Line(32, "---------- SEGMENTATION DATA ----------"), Line(41, "COORDINATES IN METERS"),
           Line(29, "I+ AND I- INDICATE THE SEGMENTS BEFORE AND AFTER I"), "",
           "   SEG    COORDINATES OF SEGM CENTER     SEGM    ORIENTATION ANGLES    WIRE",
           "   No:       X         Y         Z      LENGTH     ALPHA      BETA    RADIUS"},
      .segmentLine =
          [](int number, const ListedSegment& s) {
            return formatted(" %5d %9.4f %9.4f %9.4f %9.4f %9.4f %9.4f %9.4f %5d %5d %5d %5d",
                             number, s.x, s.y, s.z, s.length, s.alpha, s.beta, s.radius, number - 1,
                             number, number + 1, s.tag);
          },
      .excitation = {"", "",
                     formatted("  DATA CARD No:%4d EX %3d %5d %5d %5d %12.5E", 1, 0, 2, 1, 0, 1.0),
                     formatted("  DATA CARD No:%4d RP %3d %5d %5d %5d", 2, 0, 19, 37, 1000), ""},
      .currentHead =
          {Line(28, "-------- CURRENTS AND LOCATION --------"),
           Line(35, "DISTANCES IN WAVELENGTHS"), "",
           "   SEG  TAG    COORDINATES OF SEGM CENTER     SEGM    ----- CURRENT (AMPS) -----",
           "   No:  No:       X         Y         Z      LENGTH     REAL      IMAGINARY"},
      .currentLine =
          [](int number, double amps, double phase) {
            return formatted(" %5d %4d %9.4f %9.4f %9.4f %9.5f %11.4E %11.4E %11.4E %8.3f", number,
                             1, 0.0, -0.2282, 0.0, 0.02282, 1.4952e-3, -7.9649e-4, amps, phase);
          },
      .end = {"", Line(32, "---------- POWER BUDGET ---------")},
  };
  return printing;
}

}  // namespace

ListingWriter::ListingWriter(const nec::ListingLayout& layout)
    : printing_(&layout == &nec::nec2cLayout ? &nec2cPrinting() : &classicPrinting()) {}

Lines ListingWriter::banner() const {
  return printing_->banner;
}

std::string ListingWriter::bannerLine() const {
  return printing_->banner[printing_->bannerLine];
}

Lines ListingWriter::frequencySection() const {
  return printing_->frequencySection;
}

Lines ListingWriter::frequencySection(double megahertz) const {
  constexpr double speedOfLight = 299.792458;  // in metres times megahertz
  const ListingPrinting& p = *printing_;
  Lines lines = p.frequencySection;
  lines[p.frequencyLine] = Line(p.frequencyColumn, printed(p.frequencyFormat, megahertz));
  lines[p.frequencyLine + 1] =
      Line(p.frequencyColumn, printed(p.wavelengthFormat, speedOfLight / megahertz));
  return lines;
}

std::string ListingWriter::frequencyLine() const {
  return printing_->frequencySection[printing_->frequencyLine];
}

Lines ListingWriter::inputSection() const {
  return inputSection(impedanceLine(printing_->resistance, printing_->reactance));
}

Lines ListingWriter::inputSection(const std::string& impedanceLine) const {
  return printing_->inputHead + Lines{impedanceLine} + printing_->inputEnd;
}

std::string ListingWriter::impedanceLine(double resistance, double reactance) const {
  return printing_->impedanceLine(resistance, reactance);
}

Lines ListingWriter::patternHeading() const {
  return printing_->patternHeading;
}

std::string ListingWriter::patternLine(const PatternPoint& point) const {
  return printing_->patternLine(point);
}

Lines ListingWriter::segmentationHead() const {
  return printing_->segmentationHead;
}

std::string ListingWriter::segmentLine(int number, const ListedSegment& segment) const {
  return printing_->segmentLine(number, segment);
}

Lines ListingWriter::segmentLines(const std::vector<ListedSegment>& segments) const {
  Lines lines;
  int number = 0;
  for (const ListedSegment& s : segments) lines.push_back(segmentLine(++number, s));
  lines.push_back("");
  return lines;
}

Lines ListingWriter::segmentation(const std::vector<ListedSegment>& segments) const {
  return segmentationHead() + segmentLines(segments);
}

Lines ListingWriter::excitation() const {
  return printing_->excitation;
}

Lines ListingWriter::currentHead() const {
  return printing_->currentHead;
}

std::string ListingWriter::currentLine(int number, double amps, double phase) const {
  return printing_->currentLine(number, amps, phase);
}

Lines ListingWriter::currentLines(const std::vector<ListedSegment>& segments) const {
  Lines lines;
  int number = 0;
  for (const ListedSegment& s : segments) lines.push_back(currentLine(++number, s.amps, s.phase));
  return lines;
}

Lines ListingWriter::currents(const std::vector<ListedSegment>& segments) const {
  return currentHead() + currentLines(segments);
}

Lines ListingWriter::end() const {
  return printing_->end;
}

Lines ListingWriter::structureListing(const std::vector<ListedSegment>& segments) const {
  return banner() + segmentation(segments) + excitation() + currents(segments) + end();
}

Lines ListingWriter::sweepListing(const std::vector<ListedSegment>& segments,
                                  const std::vector<SweptFrequency>& frequencies) const {
  Lines lines = banner() + segmentation(segments) + excitation();
  const auto append = [&lines](const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
  };
  for (const SweptFrequency& frequency : frequencies) {
    std::vector<ListedSegment> carrying = segments;
    for (ListedSegment& s : carrying) s.amps *= frequency.currentFactor;
    append(frequencySection(frequency.megahertz) +
           inputSection(impedanceLine(frequency.resistance, frequency.reactance)) +
           currents(carrying) + Lines{""} + patternHeading());
    for (const PatternPoint& point : frequency.pattern) lines.push_back(patternLine(point));
    lines.push_back("");
  }
  append(end());
  return lines;
}

}  // namespace support
