#pragma once
// Helpers of the pipeline tests: the real NEC engine nec2c run on a deck in
// a fresh folder, what its listing prints found by a plain scan of words,
// and the programs' screens read back as text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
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
  std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                          '_');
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
