/*
 * Finds and runs nec2c, then reads back the segmentation table of its listing. Each row of the
 * table is turned into the two ends of its segment, and those ends are held against the
 * structure's wire pieces. It also names the listings that parameterised tests open. runNec2c
 * writes the listing that linesOf then segmentationTable read, and sameSegments compares that
 * table with a WireList.
 */
#include "tests/support/nec2c.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "tests/support/paths.h"

namespace support {

namespace fs = std::filesystem;

namespace {

// Multiplies degrees into radians, as the table prints angles in degrees.
constexpr double degrees = M_PI / 180;

std::vector<std::string> wordsOf(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A row of the table: SEG, X, Y, Z, LENGTH, ALPHA, BETA, RADIUS, I-, I, I+,
// TAG; or nothing.
std::optional<TabledSegment> rowOf(const std::string& line) {
  const std::vector<std::string> words = wordsOf(line);
  // A heading, a blank line or a line of another table has some other count of words, so it reads
  // as no row.
  if (words.size() != 12) return std::nullopt;
  try {
    TabledSegment row;
    std::size_t used = 0;
    row.number = std::stoi(words[0], &used);
    // Requiring every character to be used rejects a field run into its neighbour, such as
    // "1.0000-2.0000", which stod would otherwise read in part.
    if (used != words[0].size()) return std::nullopt;
    double* fields[] = {&row.x, &row.y, &row.z, &row.length, &row.alpha, &row.beta, &row.radius};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
      *fields[i] = std::stod(words[i + 1], &used);
      if (used != words[i + 1].size()) return std::nullopt;
    }
    row.tag = std::stoi(words[11]);
    return row;
  } catch (const std::logic_error&) {
    return std::nullopt;
  }
}

// The half of a segment from its centre to its second end.
std::array<double, 3> halfOf(const TabledSegment& s) {
  // Alpha is the elevation above the xy-plane and beta the azimuth from x. For example, length 2
  // with alpha 90 gives (0, 0, 1), and with alpha 0 and beta 90 it gives (0, 1, 0).
  const double half = s.length / 2, alpha = s.alpha * degrees, beta = s.beta * degrees;
  return {half * std::cos(alpha) * std::cos(beta), half * std::cos(alpha) * std::sin(beta),
          half * std::sin(alpha)};
}

}  // namespace

std::optional<fs::path> findNec2c() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path == nullptr ? "" : path);
  // An empty entry of PATH stands for the current directory, as shells read it.
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / "nec2c";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

Nec2cRun runNec2c(const fs::path& nec2c, const fs::path& deck, const fs::path& folder) {
  const std::string stem = deck.stem().string();
  const fs::path copy = folder / (stem + ".nec");
  // Copying a file onto itself fails, so the copy is skipped when the deck already is the file in
  // the folder.
  if (!fs::exists(copy) || !fs::equivalent(deck, copy)) {
    fs::copy_file(deck, copy, fs::copy_options::overwrite_existing);
  }
  Nec2cRun run;
  run.listing = folder / (stem + ".out");
  // Removing an earlier listing first ensures that a run which writes nothing leaves no old
  // listing to be read as its own.
  fs::remove(run.listing);
  // The cd lets nec2c take the short relative names. The single quotes keep blanks in the paths,
  // and its terminal output is thrown away.
  const std::string command = "cd '" + folder.string() + "' && '" + nec2c.string() + "' -i '" +
                              stem + ".nec' -o '" + stem + ".out' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // A run ended by a signal rather than an exit reports -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::array<double, 3> firstEnd(const TabledSegment& s) {
  const auto half = halfOf(s);
  return {s.x - half[0], s.y - half[1], s.z - half[2]};
}

std::array<double, 3> secondEnd(const TabledSegment& s) {
  const auto half = halfOf(s);
  return {s.x + half[0], s.y + half[1], s.z + half[2]};
}

std::vector<TabledSegment> segmentationTable(const std::vector<std::string>& listing) {
  std::vector<TabledSegment> table;
  auto line = listing.begin();
  // Both searches move the one shared iterator, so "   No:" is looked for only after the
  // "SEGMENTATION DATA" heading.
  const auto find = [&](std::string_view text) {
    while (line != listing.end() && line->find(text) == std::string::npos) ++line;
  };
  find("SEGMENTATION DATA");
  // The last heading line ends in the tag's "No:".
  find("   No:");
  if (line == listing.end()) return table;
  // Steps past the last heading line to the first row.
  for (++line; line != listing.end(); ++line) {
    const auto row = rowOf(*line);
    if (!row) break;
    table.push_back(*row);
  }
  return table;
}

::testing::AssertionResult sameSegments(const std::vector<TabledSegment>& table,
                                        const nec::WireList& wires) {
  if (static_cast<int>(table.size()) != wires.count) {
    return ::testing::AssertionFailure()
           << "nec2c builds " << table.size() << " segments, the structure holds " << wires.count;
  }
  for (int position = 1; position <= wires.count; ++position) {
    // Rows are checked in order, so row k must carry segment number k.
    const TabledSegment& row = table[static_cast<std::size_t>(position) - 1];
    if (row.number != position) {
      return ::testing::AssertionFailure()
             << "row " << position << " numbers segment " << row.number;
    }
    const nec::WireSegment& piece = wires.at(position);
    std::ostringstream where;
    where << "segment " << row.number << " (tag " << row.tag << ", centre " << row.x << ' ' << row.y
          << ' ' << row.z << "): ";
    if (piece.tag != row.tag) {
      return ::testing::AssertionFailure() << where.str() << "the tag is " << piece.tag;
    }
    // The centre and the length are printed to 4 decimals, the angles to 4
    // decimals of a degree; single precision adds its part of the coordinate.
    const auto expectNear = [&](const std::array<double, 3>& expected,
                                std::array<float, 3> actual) {
      for (std::size_t i = 0; i < 3; ++i) {
        // For example, with length 0.5 and an expected coordinate of 10, the tolerance is 1e-4 +
        // 1e-6 + 2e-6 = 1.03e-4. The length term allows for the rounded angles moving the ends.
        const double tolerance = 1e-4 + 2e-6 * row.length + 2e-7 * std::abs(expected[i]);
        // Written as a negated comparison so that a NaN coordinate fails.
        if (!(std::abs(expected[i] - actual[i]) <= tolerance)) return false;
      }
      return true;
    };
    const auto first = firstEnd(row), second = secondEnd(row);
    if (!expectNear(first, {piece.x1, piece.y1, piece.z1}) ||
        !expectNear(second, {piece.x2, piece.y2, piece.z2})) {
      return ::testing::AssertionFailure()
             << where.str() << "the ends are " << piece.x1 << ' ' << piece.y1 << ' ' << piece.z1
             << " and " << piece.x2 << ' ' << piece.y2 << ' ' << piece.z2 << ", nec2c's "
             << first[0] << ' ' << first[1] << ' ' << first[2] << " and " << second[0] << ' '
             << second[1] << ' ' << second[2];
    }
    // The radius is printed to four decimals, so half a unit of the last place is allowed, plus a
    // single-precision share.
    if (!(std::abs(piece.radius - row.radius) <= 5e-5 + 2e-7 * row.radius)) {
      return ::testing::AssertionFailure() << where.str() << "the radius is " << piece.radius;
    }
  }
  return ::testing::AssertionSuccess();
}

fs::path TestListing::source() const {
  // A deck solved here is the .nec input that nec2c must run; an example is a listing already
  // written.
  if (solvedHere) return fixturesFolder() / "lobedeck" / (std::string(name) + ".nec");
  return examplesFolder() / (std::string(name) + ".out");
}

void PrintTo(const TestListing& listing, std::ostream* out) {
  *out << listing.name;
}

std::string testNameOf(const ::testing::TestParamInfo<TestListing>& info) {
  std::string name(info.param.name);
  // gtest accepts only letters, digits and underscores in parameter names, so the dashes of a
  // listing's name are dropped.
  std::erase(name, '-');
  return name;
}

}  // namespace support
