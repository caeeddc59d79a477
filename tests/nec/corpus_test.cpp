// The readers on the real NEC-2 listings of ../shared/corpus/listings,
// checked against what a plain scan of each file finds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "nec/pattern.h"
#include "nec/structure.h"
#include "tests/support/failure.h"
#include "tests/support/listing.h"
#include "tests/support/paths.h"

namespace nec {
namespace {

namespace fs = std::filesystem;
using platform::FailureKind;
using support::failureOf;
using support::linesOf;

const fs::path listingsFolder = support::corpusFolder() / "listings";

// The failures ../shared/corpus/README.md names for the pattern reader.
const std::map<std::string, FailureKind> patternFailures = {
    {"2m_EME_ant.out", FailureKind::subscriptOutOfRange},  // > 3000 lines after the heading
    {"10-20m-moxon.out", FailureKind::divisionByZero},     // NaN in every field column
    {"ex4_current_source_sq_loop.out", FailureKind::inputPastEnd},  // no input-parameter block
};

std::vector<fs::path> listings() {
  std::vector<fs::path> found;
  if (!fs::is_directory(listingsFolder)) return found;
  for (const auto& entry : fs::directory_iterator(listingsFolder)) {
    if (entry.path().extension() == ".out") found.push_back(entry.path());
  }
  std::ranges::sort(found);
  return found;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Index of the first line at or after `from` that contains `text`, or -1.
long find(const std::vector<std::string>& lines, std::string_view text, long from = 0) {
  for (auto i = static_cast<std::size_t>(from); i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
  }
  return -1;
}

// The numbers of a line in reading order; numbers that touch ("1.0-2.0")
// are told apart by their signs.
std::vector<double> numbersIn(const std::string& line) {
  std::vector<double> numbers;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 0; i < line.size();) {
    std::size_t j = i;
    if (line[j] == '-' || line[j] == '+') ++j;
    if (j < line.size() && line[j] == '.') ++j;
    if (j < line.size() && digit(line[j])) {
      char* end = nullptr;
      numbers.push_back(std::strtod(line.c_str() + i, &end));
      i = static_cast<std::size_t>(end - line.c_str());
    } else {
      ++i;
    }
  }
  return numbers;
}

// What a reader of the listing sees in it, found by plain text searches.
struct Shown {
  std::string frequency;                             // the line "FREQUENCY= ..." without its blanks
  std::string wavelength;                            // the line after it
  std::optional<std::string> resistance, reactance;  // as printed
  std::optional<int> feedSegment;
  long headingLine = -1;  // the first line that starts " DEGREES"
};

Shown scan(const std::vector<std::string>& lines) {
  Shown shown;
  const long frequency = find(lines, "FREQUENCY=");
  if (frequency >= 0) {
    shown.frequency = trimmed(lines[static_cast<std::size_t>(frequency)]);
    shown.wavelength = trimmed(lines[static_cast<std::size_t>(frequency) + 1]);
  }
  const long input = find(lines, "ANTENNA INPUT PARAMETERS", frequency);
  if (input >= 0) {
    // The first line under the heading that starts with a number.
    for (auto i = static_cast<std::size_t>(input) + 1; i < lines.size(); ++i) {
      const std::vector<double> numbers = numbersIn(lines[i]);
      if (numbers.size() < 10 || !std::isdigit(static_cast<unsigned char>(trimmed(lines[i])[0])))
        continue;
      static const std::regex printed(R"(-?\d\.\d+E[+-]\d\d)");
      std::vector<std::string> texts;
      for (std::sregex_iterator m(lines[i].begin(), lines[i].end(), printed), end; m != end; ++m) {
        texts.push_back(m->str());
      }
      shown.resistance = texts.at(4);  // voltage, current (real, imaginary), then impedance
      shown.reactance = texts.at(5);
      shown.feedSegment = static_cast<int>(numbers[1]);
      break;
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (startsWith(lines[i], " DEGREES")) {
      shown.headingLine = static_cast<long>(i);
      break;
    }
  }
  return shown;
}

// The largest vertical gain (the third number) of the lines after the
// pattern heading that begin with a number and hold a whole row of them.
float bestVerticalGain(const std::vector<std::string>& lines, long headingLine) {
  float best = -999.999f;
  for (auto i = static_cast<std::size_t>(headingLine) + 1; i < lines.size(); ++i) {
    const std::string line = trimmed(lines[i]);
    const std::vector<double> numbers = numbersIn(line);
    const bool beginsWithNumber = line.find_first_of("+-.0123456789") == 0;
    if (beginsWithNumber && numbers.size() >= 5) {
      best = std::max(best, static_cast<float>(numbers[2]));
    }
  }
  return best;
}

TEST(CorpusPattern, EveryListingReadsOrFailsAsTheReadmeSays) {
  SKIP_WITHOUT_CORPUS(listingsFolder);
  int read = 0;
  for (const fs::path& path : listings()) {
    SCOPED_TRACE(path.filename().string());
    auto table = std::make_unique<PatternTable>();
    const auto failure = failureOf([&] {
      readPattern(path.string(), *table);
      summarisePattern(*table);
    });
    const auto expected = patternFailures.find(path.filename().string());
    if (expected != patternFailures.end()) {
      EXPECT_EQ(failure, expected->second);
      continue;
    }
    ASSERT_EQ(failure, std::nullopt);
    ++read;
    const std::vector<std::string> lines = linesOf(path);
    const Shown shown = scan(lines);
    EXPECT_EQ(table->frequencyText, shown.frequency);
    EXPECT_EQ(table->wavelengthText, shown.wavelength);
    ASSERT_TRUE(shown.resistance.has_value());
    EXPECT_EQ(trimmed(table->resistanceText), *shown.resistance);
    EXPECT_EQ(trimmed(table->reactanceText), *shown.reactance);
    EXPECT_EQ(table->resistanceText.size(), 11u);
    EXPECT_EQ(table->reactanceText.size(), 12u);
    // Every line after the heading took an index.
    ASSERT_GE(shown.headingLine, 0);
    EXPECT_EQ(table->nextIndex,
              static_cast<float>(lines.size() - static_cast<std::size_t>(shown.headingLine)));
    EXPECT_GT(table->fieldPeak, 0);
    // The normalised gain is the best vertical gain of a pattern line, never
    // the run time or a text line after the pattern.
    EXPECT_FLOAT_EQ(table->peakGain, bestVerticalGain(lines, shown.headingLine));
  }
  EXPECT_GE(read, 9);
}

TEST(CorpusPattern, FailuresHaveTheCausesTheReadmeGives) {
  SKIP_WITHOUT_CORPUS(listingsFolder);
  const std::vector<std::string> eme = linesOf(listingsFolder / "2m_EME_ant.out");
  const long heading = scan(eme).headingLine;
  ASSERT_GE(heading, 0);
  const auto nonEmpty = std::count_if(eme.begin() + heading + 1, eme.end(),
                                      [](const std::string& line) { return !line.empty(); });
  EXPECT_GT(nonEmpty, patternCapacity);

  EXPECT_FALSE(scan(linesOf(listingsFolder / "ex4_current_source_sq_loop.out")).resistance);

  // The moxon reads, and only the plot scale fails.
  auto moxon = std::make_unique<PatternTable>();
  readPattern((listingsFolder / "10-20m-moxon.out").string(), *moxon);
  EXPECT_FAILURE(summarisePattern(*moxon), FailureKind::divisionByZero, "summarisePattern");
}

TEST(CorpusPattern, DipoleInDetail) {
  SKIP_WITHOUT_CORPUS(listingsFolder);
  auto table = std::make_unique<PatternTable>();
  readPattern((listingsFolder / "20m_dipole_NT_50ohm.out").string(), *table);
  EXPECT_EQ(table->frequencyText, "FREQUENCY= 1.4000E+01 MHZ");
  EXPECT_EQ(table->wavelengthText, "WAVELENGTH= 2.1414E+01 METERS");
  EXPECT_EQ(table->resistanceText, "3.88998E+01");
  EXPECT_EQ(table->reactanceText, "-3.20689E+00");
  EXPECT_EQ(table->value(thetaColumn, 1), 0);
  EXPECT_EQ(table->value(thetaColumn, 2), 10);
  EXPECT_EQ(table->value(phiColumn, 20), 10);
  EXPECT_EQ(table->value(horizontalColumn, 1), 1.11764f);
  EXPECT_EQ(table->value(verticalColumn, 21), 1.91092e-01f);
  const float plotScale = summarisePattern(*table);
  EXPECT_FLOAT_EQ(plotScale, 200 / table->fieldPeak);
  EXPECT_EQ(table->thetaStep, 10);
  EXPECT_EQ(table->thetaStart, 0);
}

// A segment as the listing prints it.
struct PrintedSegment {
  double x1, y1, z1, x2, y2, z2, radius;
  int tag;
};

struct PrintedStructure {
  int totalSegments = 0;  // "TOTAL SEGMENTS USED="
  std::vector<PrintedSegment> segments;
  std::vector<std::pair<double, double>> currents;  // magnitude, phase
};

PrintedStructure scanStructure(const std::vector<std::string>& lines) {
  PrintedStructure printed;
  const long total = find(lines, "TOTAL SEGMENTS USED=");
  printed.totalSegments = static_cast<int>(numbersIn(lines[static_cast<std::size_t>(total)]).at(0));
  const double r = std::acos(-1.0) / 180;
  auto i = static_cast<std::size_t>(find(lines, "- - - - SEGMENTATION DATA - - - -")) + 9;
  for (; !lines.at(i).empty(); ++i) {
    const std::vector<double> n =
        numbersIn(lines[i]);  // no., x, y, z, length, alpha, beta, radius, i-, i, i+, tag
    const double half = n.at(4) / 2;
    const double dx = half * std::cos(n[5] * r) * std::cos(n[6] * r);
    const double dy = half * std::cos(n[5] * r) * std::sin(n[6] * r);
    const double dz = half * std::sin(n[5] * r);
    printed.segments.push_back({n[1] - dx, n[2] - dy, n[3] - dz, n[1] + dx, n[2] + dy, n[3] + dz,
                                n[7], static_cast<int>(n.at(11))});
  }
  i = static_cast<std::size_t>(
          find(lines, "- - - CURRENTS AND LOCATION - - -", static_cast<long>(i))) +
      7;
  for (std::size_t k = 0; k < printed.segments.size(); ++k) {
    // no., tag, x, y, z, length, real, imaginary, magnitude, phase; a failed
    // solution prints NaN: a magnitude that is not a number, and a phase
    // that holds no number and reads as 0.
    std::istringstream words(lines.at(i + k));
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    const auto value = [](const std::string& word) {
      const std::vector<double> n = numbersIn(word);
      return n.empty() ? 0.0 : n[0];
    };
    const double magnitude =
        w.at(8) == "NaN" ? std::numeric_limits<double>::quiet_NaN() : value(w.at(8));
    printed.currents.emplace_back(magnitude, value(w.at(9)));
  }
  return printed;
}

void expectSameStructure(const WireList& list, const PrintedStructure& printed) {
  ASSERT_EQ(list.count, printed.totalSegments);
  ASSERT_EQ(printed.segments.size(), static_cast<std::size_t>(list.count));
  const auto close = [](double expected) { return 2e-5 * (1 + std::fabs(expected)); };
  double extent = 0;
  for (int i = 1; i <= list.count; ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    const WireSegment& s = list.at(i);
    const PrintedSegment& p = printed.segments[static_cast<std::size_t>(i - 1)];
    EXPECT_NEAR(s.x1, p.x1, close(p.x1));
    EXPECT_NEAR(s.y1, p.y1, close(p.y1));
    EXPECT_NEAR(s.z1, p.z1, close(p.z1));
    EXPECT_NEAR(s.x2, p.x2, close(p.x2));
    EXPECT_NEAR(s.y2, p.y2, close(p.y2));
    EXPECT_NEAR(s.z2, p.z2, close(p.z2));
    EXPECT_EQ(s.radius, static_cast<float>(p.radius));
    EXPECT_EQ(s.tag, p.tag);
    const auto [magnitude, phase] = printed.currents[static_cast<std::size_t>(i - 1)];
    if (std::isnan(magnitude)) {
      EXPECT_TRUE(std::isnan(s.currentAmps));
    } else {
      EXPECT_EQ(s.currentAmps, static_cast<float>(magnitude));
    }
    EXPECT_EQ(s.currentPhase, static_cast<float>(phase));
    extent = std::max(extent, p.x1 * p.x1 + p.y1 * p.y1 + p.z1 * p.z1);
  }
  EXPECT_NEAR(list.extentSquared, extent, 1e-4 * (1 + extent));
}

TEST(CorpusStructure, EveryListingReadsInFull) {
  SKIP_WITHOUT_CORPUS(listingsFolder);
  for (const fs::path& path : listings()) {
    SCOPED_TRACE(path.filename().string());
    const PrintedStructure printed = scanStructure(linesOf(path));
    const WireList viewer = readStructure(path.string(), listingViewerReading);
    expectSameStructure(viewer, printed);
    if (printed.totalSegments > 1000) {
      EXPECT_FAILURE(readStructure(path.string()), FailureKind::subscriptOutOfRange,
                     "readStructure");
      continue;
    }
    // lobedeck's reading, with the "EX" step, finds the same.
    const WireList lobedeck = readStructure(path.string());
    expectSameStructure(lobedeck, printed);
  }
}

TEST(CorpusStructure, DipoleInDetail) {
  SKIP_WITHOUT_CORPUS(listingsFolder);
  const fs::path path = listingsFolder / "20m_dipole_NT_50ohm.out";
  const std::vector<std::string> lines = linesOf(path);
  const WireList list = readStructure(path.string());
  ASSERT_EQ(list.count, 22);
  // First segment: centre (0, -4.88762, 0), length 0.48876 along y.
  EXPECT_NEAR(list.at(1).y1, -5.132, 1e-5);
  EXPECT_NEAR(list.at(1).y2, -4.64324, 1e-5);
  EXPECT_NEAR(list.at(1).x1, 0, 1e-6);
  EXPECT_EQ(list.at(1).tag, 1);
  // Last segment: the port wire at x = 100, tag 2.
  EXPECT_NEAR(list.at(22).x1, 100, 1e-4);
  EXPECT_NEAR(list.at(22).y1, -0.05, 1e-6);
  EXPECT_NEAR(list.at(22).y2, 0.05, 1e-6);
  EXPECT_EQ(list.at(22).tag, 2);
  EXPECT_NEAR(list.extentSquared, 100.0 * 100.0 + 0.05 * 0.05, 2e-3);
  // The feed segment (tag 2, segment 22) and the dipole's centre.
  const Shown shown = scan(lines);
  ASSERT_EQ(shown.feedSegment, 22);
  EXPECT_EQ(list.at(22).currentAmps, 1.7279e-05f);
  EXPECT_EQ(list.at(22).currentPhase, 90);
  EXPECT_EQ(list.at(11).currentAmps, 1.9175e-02f);
  EXPECT_EQ(list.at(11).currentPhase, -24.199f);
}

TEST(CorpusStructure, FeedSegmentCurrentIsTheOneItsCurrentLineShows) {
  SKIP_WITHOUT_CORPUS(listingsFolder);
  for (const fs::path& path : listings()) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<std::string> lines = linesOf(path);
    const Shown shown = scan(lines);
    if (!shown.feedSegment) continue;  // a current source: no input-parameter block
    const WireList list = readStructure(path.string(), listingViewerReading);
    const long header = find(lines, "- - - CURRENTS AND LOCATION - - -");
    // The current line that shows the feed segment's number.
    std::optional<std::vector<double>> feedLine;
    for (auto i = static_cast<std::size_t>(header) + 7; i < lines.size() && !lines[i].empty();
         ++i) {
      const std::vector<double> n = numbersIn(lines[i]);
      if (static_cast<int>(n.at(0)) == *shown.feedSegment) feedLine = n;
    }
    ASSERT_TRUE(feedLine.has_value());
    EXPECT_EQ(list.at(*shown.feedSegment).currentAmps, static_cast<float>(feedLine->at(8)));
    EXPECT_EQ(list.at(*shown.feedSegment).currentPhase, static_cast<float>(feedLine->at(9)));
  }
}

TEST(CorpusStructure, EmeArrayNeedsTheViewerCapacity) {
  SKIP_WITHOUT_CORPUS(listingsFolder);
  const std::string path = (listingsFolder / "2m_EME_ant.out").string();
  EXPECT_FAILURE(readStructure(path, structureViewReading), FailureKind::subscriptOutOfRange,
                 "readStructure");
  EXPECT_FAILURE(readStructure(path, {structureViewReading.capacity, false}),
                 FailureKind::subscriptOutOfRange, "readStructure");
  const WireList viewer = readStructure(path, listingViewerReading);
  EXPECT_EQ(viewer.count, 1064);
  // With the "EX" step the same sections are read: the listing's first
  // excitation echo lies between them.
  const WireList withStep = readStructure(path, {listingViewerReading.capacity, true});
  ASSERT_EQ(withStep.count, 1064);
  EXPECT_EQ(withStep.extentSquared, viewer.extentSquared);
  for (int i = 1; i <= 1064; ++i) {
    EXPECT_EQ(withStep.at(i).currentAmps, viewer.at(i).currentAmps) << i;
    EXPECT_EQ(withStep.at(i).x2, viewer.at(i).x2) << i;
  }
}

}  // namespace
}  // namespace nec
