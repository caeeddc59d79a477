// Files of any size and shape cost the readers no more memory than the
// bound of a line or an item: the peak resident memory of a child process
// that reads them (VmHWM of /proc/self/status) grows by no more than a few
// MiB, however long the lines are, and every field that the readers use is
// still found.

#include "tests/support/memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "nec/geometry.h"
#include "nec/pattern.h"
#include "nec/structure.h"
#include "platform/failure.h"
#include "tests/support/child_process.h"
#include "tests/support/paths.h"
#include "tests/support/scratch_folder.h"
#include "wirelook-in/cards.h"

namespace hostile {
namespace {

namespace fs = std::filesystem;

constexpr long allowedGrowthKiB = 4 * 1024;
constexpr std::size_t megabyte = 1000 * 1000;

const fs::path examples = support::examplesFolder();

using support::resetPeak;
using support::statusKiB;

// What a reader found, or the failure it ended with, as text to compare.
using Reader = std::function<std::string(const std::string& file)>;

std::string outcomeOf(const Reader& read, const std::string& file) {
  try {
    return read(file);
  } catch (const platform::Failure& failure) {
    return "failure: " +
           std::string(platform::failureMessage(failure.kind(), platform::Language::english));
  }
}

struct Measured {
  long growthKiB = -1;
  std::string outcome;
};

// The reader run in a child process on `file`, its peak memory measured
// from the peak of a first run on the ordinary file `reference`, which has
// made the reader's tables and the allocator's own.
Measured measured(const Reader& read, const std::string& file, const std::string& reference) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  const int status = support::statusOfChild([&] {
    ::close(channel[0]);
    outcomeOf(read, reference);
    if (!resetPeak()) return 2;
    const long before = statusKiB("VmHWM:");
    const std::string outcome = outcomeOf(read, file);
    const std::string report = std::to_string(statusKiB("VmHWM:") - before) + " " + outcome;
    return ::write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size())
               ? 0
               : 3;
  });
  ::close(channel[1]);
  std::string report;
  char chunk[4096];
  for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;) report.append(chunk, got);
  ::close(channel[0]);
  if (!support::exitedWith(status, 0)) return {};
  Measured result;
  std::istringstream in(report);
  in >> result.growthKiB;
  std::getline(in >> std::ws, result.outcome);
  return result;
}

std::string patternOf(const std::string& file) {
  const auto table = std::make_unique<nec::PatternTable>();
  nec::readPattern(file, *table);
  return table->frequencyText + "|" + table->wavelengthText + "|" + table->resistanceText + "|" +
         table->reactanceText + "|" + std::to_string(table->nextIndex);
}

std::string wiresOf(const nec::WireList& list) {
  std::ostringstream text;
  for (int i = 1; i <= list.count; ++i) {
    const nec::WireSegment& s = list.segments[static_cast<std::size_t>(i)];
    text << s.tag << ' ' << s.segmentCount << ' ' << s.x1 << ' ' << s.y1 << ' ' << s.z1 << ' '
         << s.x2 << ' ' << s.y2 << ' ' << s.z2 << ' ' << s.radius << ' ' << s.currentAmps << ';';
  }
  return text.str();
}

std::string structureOf(const std::string& file) {
  return wiresOf(nec::readStructure(file));
}

std::string cardsOf(const std::string& file) {
  return wiresOf(wirelook_in::readCardFile(file));
}

std::string geometryOf(const std::string& file) {
  return wiresOf(nec::wireListOf(nec::readGeometry(file)));
}

using support::contentOf;

// `count` copies of `c`, written a chunk at a time.
void writeRun(std::ofstream& out, std::size_t count, char c) {
  const std::string chunk(64 * 1024, c);
  for (; count >= chunk.size(); count -= chunk.size()) out << chunk;
  out << chunk.substr(0, count);
}

const std::string commaDeckStart = "CM a deck with a long number\nCE\nGW,1,5,0,0,-1,0,0,1,";
const std::string commaDeckEnd = "\nGW,2,7,1,0,-1,1,0,1,.002\nGE\n";

// A deck separated by blanks whose copied wire's radius is a long number.
const std::string blankDeckStart = "CM a wire and its copy\nCE\nGW 1 5 0 0 -1 0 0 1 .00";
const std::string blankDeckEnd = "\nGM 1 1 0 0 0 1 0 0 0\nGE\n";

// The ordinary files the readers first read.
const std::string listing = (examples / "dipole.out").string();
const std::string commaDeck = "comma.nec";
const std::string blankDeck = "blank.nec";

struct HostileCase {
  std::string_view what;
  Reader read;
  std::string reference;                      // an ordinary file for the reader
  std::function<void(std::ofstream&)> write;  // the hostile file
  std::function<std::string()> expected;      // what the reader finds in it
};

std::string pastEnd() {
  return "failure: Input past end of file";
}

const HostileCase hostileCases[] = {
    {"a listing of one line without an end", patternOf, listing,
     [](std::ofstream& out) { writeRun(out, 32 * megabyte, 'x'); }, pastEnd},
    {"a deck of one line without an end", cardsOf, commaDeck,
     [](std::ofstream& out) { writeRun(out, 32 * megabyte, 'x'); }, pastEnd},
    {"a 10 MB line before a listing: its pattern", patternOf, listing,
     [](std::ofstream& out) {
       writeRun(out, 10 * megabyte, '-');
       out << '\n' << contentOf(examples / "dipole.out");
     },
     [] { return patternOf(listing); }},
    {"a 10 MB line before a listing: its structure", structureOf, listing,
     [](std::ofstream& out) {
       writeRun(out, 10 * megabyte, '-');
       out << '\n' << contentOf(examples / "dipole.out");
     },
     [] { return structureOf(listing); }},
    // The number is that of its first 64 KiB of zeros; the card after it is
    // read as it stands.
    {"a 10 MB number item in a comma deck", cardsOf, commaDeck,
     [](std::ofstream& out) {
       out << commaDeckStart;
       writeRun(out, 10 * megabyte, '0');
       out << commaDeckEnd;
     },
     [] { return cardsOf(commaDeck); }},
    {"a deck of one line without an end: its geometry", geometryOf, blankDeck,
     [](std::ofstream& out) { writeRun(out, 32 * megabyte, 'x'); }, pastEnd},
    // The radius is the number of the line's first 64 KiB, the copy made.
    {"a 10 MB number in the geometry of a deck", geometryOf, blankDeck,
     [](std::ofstream& out) {
       out << blankDeckStart;
       writeRun(out, 10 * megabyte, '1');
       out << blankDeckEnd;
     },
     [] { return geometryOf(blankDeck); }},
};

TEST(HostileInput, ReadersStayWithinTheirBoundOnFilesOfAnyShape) {
  if (!resetPeak()) GTEST_SKIP() << "the peak memory cannot be set back (/proc/self/clear_refs)";
  const support::ScratchFolder folder("hostile-input", support::ScratchFolder::Enter::yes);
  std::ofstream(commaDeck) << commaDeckStart << "0" << commaDeckEnd;
  std::ofstream(blankDeck) << blankDeckStart << std::string(20, '1') << blankDeckEnd;
  for (const HostileCase& c : hostileCases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder.path() / "hostile";
    {
      std::ofstream out(file, std::ios::binary);
      c.write(out);
    }
    const Measured m = measured(c.read, file.string(), c.reference);
    ASSERT_GE(m.growthKiB, 0) << "the child process failed";
    EXPECT_LE(m.growthKiB, allowedGrowthKiB);
    EXPECT_EQ(m.outcome, c.expected());
  }
}

}  // namespace
}  // namespace hostile
