#pragma once
// The real NEC engine nec2c, the judge of what a deck builds: run on a deck
// at test time, its listing's segmentation table read back, and the segments
// of a structure compared with it within the table's four decimals.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "nec/structure.h"

namespace support {

// nec2c on the PATH, or nothing.
std::optional<std::filesystem::path> findNec2c();

// What nec2c made of a deck: its exit status and the listing it wrote (the
// listing may hold the segmentation table although nec2c failed later).
struct Nec2cRun {
  int status = -1;
  std::filesystem::path listing;
};

// Runs `nec2c` on a copy of `deck` in `folder` named by the deck's stem (it
// refuses long names), writing the listing beside it; both replace what the
// folder held under those names.
Nec2cRun runNec2c(const std::filesystem::path& nec2c, const std::filesystem::path& deck,
                  const std::filesystem::path& folder);

// A row of the listing's "SEGMENTATION DATA" table: the segment's number,
// the centre, length, angles (degrees) and radius, and its tag.
struct TabledSegment {
  int number = 0;
  double x = 0, y = 0, z = 0, length = 0, alpha = 0, beta = 0, radius = 0;
  int tag = 0;
};

// The centre back and on by half the length along the direction of the
// angles: the segment's first and second end.
std::array<double, 3> firstEnd(const TabledSegment& segment);
std::array<double, 3> secondEnd(const TabledSegment& segment);

// The rows of the first segmentation table of a listing, in its order;
// nothing when it has none. A row that does not read as one (a field run
// into another) ends the table.
std::vector<TabledSegment> segmentationTable(const std::vector<std::string>& listing);

// The pieces of `wires` are the segments of `table`: as many, in the same
// order, each with the same tag and its ends and radius where the table's
// four decimals put them.
::testing::AssertionResult sameSegments(const std::vector<TabledSegment>& table,
                                        const nec::WireList& wires);

// A listing that a table of tests opens: one of examples/, or a deck of
// tests/fixtures/lobedeck that the test solves with nec2c.
struct TestListing {
  std::string_view name;
  bool solvedHere = false;

  // examples/NAME.out, or the deck tests/fixtures/lobedeck/NAME.nec.
  std::filesystem::path source() const;
};

void PrintTo(const TestListing& listing, std::ostream* out);

// The name of a test of the listing: its name without dashes.
std::string testNameOf(const ::testing::TestParamInfo<TestListing>& info);

}  // namespace support
