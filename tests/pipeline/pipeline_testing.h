#pragma once
// Helpers of the pipeline tests: the real NEC engine nec2c run on a deck in
// a fresh folder, what its listing prints found by a plain scan of words,
// and the programs' screens read back as text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/listing.h"
#include "tests/support/nec2c.h"
#include "tests/support/paths.h"
#include "tests/support/program_run.h"
#include "tests/support/screen.h"

namespace pipeline {

namespace fs = std::filesystem;
using support::linesOf;
using support::rowsOf;

inline std::vector<std::string> wordsOf(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

inline std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

inline bool isWholeNumber(std::string_view word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// The decimal numbers of a text in reading order ("%38.201999" reads 38.201999).
inline std::vector<double> numbersIn(const std::string& text) {
  static const std::regex number(R"([-+]?\d+\.\d*(E[-+]\d+)?)");
  std::vector<double> numbers;
  for (std::sregex_iterator m(text.begin(), text.end(), number), end; m != end; ++m) {
    numbers.push_back(std::stod(m->str()));
  }
  return numbers;
}

// What a nec2c listing prints, found by words, not by the readers' columns.
struct Printed {
  std::string frequency;   // the line "FREQUENCY : ..." without its blanks around
  std::string wavelength;  // the line "WAVELENGTH: ..."
  std::string resistance;  // the feed point's impedance, as printed
  std::string reactance;
  int feedSegment = 0;
  int totalSegments = 0;  // "TOTAL SEGMENTS USED: n"
  double feedAmps = 0;    // the current line of the feed segment
  double feedPhase = 0;
};

// Of a listing of several frequencies, what it prints for the first.
inline Printed scanNec2cListing(const std::vector<std::string>& lines) {
  Printed printed;
  enum class Section { none, inputParameters, currents } section = Section::none;
  for (const std::string& line : lines) {
    const std::vector<std::string> words = wordsOf(line);
    const auto at = [&](std::string_view text) { return line.find(text) != std::string::npos; };
    if (!printed.frequency.empty() && at("FREQUENCY :")) break;  // the second frequency
    if (printed.frequency.empty() && at("FREQUENCY :")) printed.frequency = trimmed(line);
    if (printed.wavelength.empty() && at("WAVELENGTH:")) printed.wavelength = trimmed(line);
    if (printed.totalSegments == 0 && at("TOTAL SEGMENTS USED:")) {
      printed.totalSegments = std::stoi(line.substr(line.find(':') + 1));
    }
    if (at("ANTENNA INPUT PARAMETERS") && printed.feedSegment == 0) {
      section = Section::inputParameters;
    } else if (at("CURRENTS AND LOCATION")) {
      section = Section::currents;
    } else if (section == Section::inputParameters && words.size() >= 8 &&
               isWholeNumber(words[0])) {
      printed.feedSegment = std::stoi(words[1]);
      printed.resistance = words[6];
      printed.reactance = words[7];
      section = Section::none;
    } else if (section == Section::currents && words.size() == 10 && isWholeNumber(words[0]) &&
               std::stoi(words[0]) == printed.feedSegment) {
      printed.feedAmps = std::stod(words[8]);
      printed.feedPhase = std::stod(words[9]);
      section = Section::none;
    }
  }
  return printed;
}

// A line of the radiation pattern, found by words: theta, phi and the
// vertical, horizontal and total gains.
struct ScannedDirection {
  double theta = 0, phi = 0, vertical = 0, horizontal = 0, total = 0;
};

inline std::optional<double> numberOf(const std::string& word) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  if (word.empty() || *end != '\0') return std::nullopt;
  return value;
}

// After the line holding "RADIATION PATTERNS", the lines whose first five
// words are numbers, up to the first line that is not one.
inline std::vector<ScannedDirection> scanPattern(const std::vector<std::string>& lines) {
  std::vector<ScannedDirection> directions;
  bool inPatterns = false;
  for (const std::string& line : lines) {
    if (!inPatterns) {
      inPatterns = line.find("RADIATION PATTERNS") != std::string::npos;
      continue;
    }
    const std::vector<std::string> words = wordsOf(line);
    std::vector<double> numbers;
    for (std::size_t i = 0; i < words.size() && i < 5; ++i) {
      if (const auto number = numberOf(words[i])) numbers.push_back(*number);
    }
    if (numbers.size() == 5) {
      directions.push_back({numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]});
    } else if (!directions.empty()) {
      break;
    }
  }
  return directions;
}

// What the peak block should say of a listing, by a plain scan: its largest
// total gain (the first of equal ones) with its angles, and for the plane
// (theta on the peak's phi, minus theta on the phi opposite) or the cone
// (phi on the peak's theta) through it the front-to-back ratio and the
// -3 dB beamwidth, walking in the listing's step from the peak, the gain
// taken linearly between the two directions around the -3 dB point.
struct ScannedPeakBlock {
  ScannedDirection peak;
  bool cut = false;  // the plane or cone holds two directions less than 180 degrees apart
  std::optional<double> frontToBack, beamwidth;
};

inline ScannedPeakBlock scanPeakBlock(const std::vector<ScannedDirection>& directions,
                                      bool azimuth) {
  const auto around = [](double hundredths) {
    int angle = static_cast<int>(std::lround(hundredths) % 36000);
    if (angle <= -18000) angle += 36000;
    if (angle > 18000) angle -= 36000;
    return angle;
  };
  ScannedPeakBlock block;
  block.peak = directions.front();
  for (const ScannedDirection& d : directions) {
    if (d.total > block.peak.total) block.peak = d;
  }
  const ScannedDirection& peak = block.peak;
  std::map<int, double> gainAt;  // hundredths around the cut
  for (const ScannedDirection& d : directions) {
    if (azimuth && d.theta == peak.theta) gainAt.emplace(around(d.phi * 100), d.total);
    if (!azimuth && around(d.phi * 100) == around(peak.phi * 100)) {
      gainAt.emplace(around(d.theta * 100), d.total);
    } else if (!azimuth && around(d.phi * 100) == around(peak.phi * 100 + 18000)) {
      gainAt.emplace(around(-d.theta * 100), d.total);
    }
  }
  int step = 36000;
  for (auto a = gainAt.begin(), b = std::next(a); b != gainAt.end(); ++a, ++b) {
    step = std::min(step, b->first - a->first);
  }
  block.cut = step < 18000;
  if (!block.cut) return block;
  const int top = around((azimuth ? peak.phi : peak.theta) * 100);
  if (const auto back = gainAt.find(around(top + 18000)); back != gainAt.end()) {
    block.frontToBack = peak.total - back->second;
  }
  const auto halfPowerDistance = [&](int direction) -> std::optional<double> {
    double here = peak.total;
    for (int travelled = step; travelled < 36000; travelled += step) {
      const auto next = gainAt.find(around(top + direction * travelled));
      if (next == gainAt.end()) return std::nullopt;
      if (next->second < peak.total - 3) {
        return travelled - step + step * (here - (peak.total - 3)) / (here - next->second);
      }
      here = next->second;
    }
    return std::nullopt;
  };
  const auto ahead = halfPowerDistance(1);
  const auto behind = halfPowerDistance(-1);
  if (ahead && behind) block.beamwidth = (*ahead + *behind) / 100;
  return block;
}

// The peak block on the screen's rows 1 to 5 from column 56 holds what the
// plain scan of `lines` says for the cut of `azimuth`.
inline void expectPeakBlockOf(const std::vector<std::string>& rows,
                              const std::vector<std::string>& lines, bool azimuth) {
  const ScannedPeakBlock expected = scanPeakBlock(scanPattern(lines), azimuth);
  std::vector<std::vector<std::string>> block;
  for (std::size_t row = 0; row < 5 && row < rows.size(); ++row) {
    if (rows[row].size() > 55) block.push_back(wordsOf(rows[row].substr(55)));
  }
  ASSERT_GE(block.size(), 2u);
  const auto number = [](const std::string& word) { return numberOf(word).value_or(-1e9); };
  ASSERT_EQ(block[0].size(), 4u);
  EXPECT_EQ(block[0][0] + block[0][2] + block[0][3], "PEAKdBiTOTAL");
  EXPECT_EQ(number(block[0][1]), expected.peak.total);
  ASSERT_EQ(block[1].size(), 4u);
  EXPECT_EQ(number(block[1][1]), expected.peak.theta);
  EXPECT_EQ(number(block[1][3]), expected.peak.phi);
  ASSERT_EQ(block.size(), 2u + (expected.cut ? 1u : 0u) + (expected.frontToBack ? 1u : 0u) +
                              (expected.beamwidth ? 1u : 0u));
  if (!expected.cut) return;
  EXPECT_EQ(block[2][0], azimuth ? "HRP" : "VRP");
  EXPECT_EQ(number(block[2][2]), azimuth ? expected.peak.theta : expected.peak.phi);
  std::size_t next = 3;
  if (expected.frontToBack) {
    ASSERT_EQ(block[next].size(), 3u);
    EXPECT_EQ(block[next][0], "F/B");
    EXPECT_NEAR(number(block[next][1]), *expected.frontToBack, 0.0051);
    ++next;
  }
  if (expected.beamwidth) {
    ASSERT_EQ(block[next].size(), 4u);
    EXPECT_EQ(block[next][0] + block[next][1], "-3dBBEAMWIDTH");
    EXPECT_NEAR(number(block[next][2]), *expected.beamwidth, 0.051);
  }
}

// The index of the first row that contains `text`, or nothing.
inline std::optional<std::size_t> rowWith(const std::vector<std::string>& rows,
                                          std::string_view text) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].find(text) != std::string::npos) return i;
  }
  return std::nullopt;
}

// The result block: the impedance row and the two rows below it.
struct ResultBlock {
  std::string resistance, reactance;  // the words after "IMPEDANCE=" and "+j"
  std::string wavelengthRow, frequencyRow;
};

inline std::optional<ResultBlock> resultBlockOf(const std::vector<std::string>& rows) {
  const auto row = rowWith(rows, "IMPEDANCE=");
  if (!row || *row + 2 >= rows.size()) return std::nullopt;
  const std::vector<std::string> words = wordsOf(rows[*row]);
  if (words.size() < 4 || words[2] != "+j") return std::nullopt;
  return ResultBlock{words[1], words[3], rows[*row + 1], rows[*row + 2]};
}

// The highlighted segment: its number, and the current line below it.
struct SegmentRows {
  int number = 0;
  double milliamps = 0, phase = 0;
};

inline std::optional<SegmentRows> segmentRowsOf(const std::vector<std::string>& rows) {
  const auto heading = rowWith(rows, "SEG#");
  if (!heading || *heading + 2 >= rows.size()) return std::nullopt;
  const std::vector<std::string> data = wordsOf(rows[*heading + 1]);
  const std::string& current = rows[*heading + 2];
  const auto label = current.find("current:");
  if (data.empty() || label == std::string::npos) return std::nullopt;
  const std::vector<double> numbers = numbersIn(current.substr(label));
  if (numbers.size() < 2) return std::nullopt;
  return SegmentRows{std::stoi(data[0]), numbers[0], numbers[1]};
}

// The axis length that the key panel shows two rows below its heading.
inline std::optional<double> axisLengthOf(const std::vector<std::string>& rows) {
  const auto heading = rowWith(rows, "AXIS LENGTH:");
  if (!heading || *heading + 2 >= rows.size()) return std::nullopt;
  const std::vector<double> numbers = numbersIn(rows[*heading + 2]);
  if (numbers.empty()) return std::nullopt;
  return numbers.back();
}

// The names of the decks in examples/, without ".nec".
inline std::vector<std::string> exampleDecks() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(support::examplesFolder())) {
    if (entry.path().extension() == ".nec") names.push_back(entry.path().stem().string());
  }
  std::ranges::sort(names);
  return names;
}

// A deck's name as the name of a test: letters, digits and underscores.
inline std::string testNameOf(const ::testing::TestParamInfo<std::string>& deck) {
  std::string name = deck.param;
  std::ranges::replace_if(
      name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

// A fresh folder, the current directory, holding the examples' config.dat;
// skipped without nec2c.
class PipelineTest : public support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    nec2c_ = support::findNec2c();
    if (!nec2c_) GTEST_SKIP() << "nec2c is not installed (scripts/setup test installs it)";
    fs::copy_file(support::examplesFolder() / "config.dat", "config.dat");
  }

  // Runs nec2c on a copy of `deck` in the folder (it refuses long names);
  // returns the listing's name, or nothing when nec2c fails.
  std::optional<std::string> solve(const fs::path& deck) const {
    const support::Nec2cRun run = support::runNec2c(*nec2c_, deck, ".");
    if (run.status != 0) return std::nullopt;
    return run.listing.filename().string();
  }

 private:
  std::optional<fs::path> nec2c_;
};

}  // namespace pipeline
