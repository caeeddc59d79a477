#pragma once
// Helpers of the tests of the two viewer programs: listings and decks written
// into a fresh folder, a program run there on a headless console with a key
// script, and the screen read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../nec/listing_builder.h"
#include "../viewer3d/viewer_testing.h"
#include "platform/headless/headless.h"
#include "wirelook-in/wirelook_in.h"
#include "wirelook-out/wirelook_out.h"

namespace wirelook::testing {

using nec::testing::Line;
using nec::testing::Lines;
using nec::testing::linesOf;
using nec::testing::printed;
using nec::testing::operator+;
using viewer3d::testing::countColour;
using viewer3d::testing::textAt;

// The reports of a stand-alone viewer name this as where Esc stopped it.
inline constexpr std::string_view stopReport = "STOP in runStandAloneViewer";

// One segment line of a listing and its current: the centre, the length,
// the orientation angles in degrees and the radius as NEC prints them.
struct ListedSegment {
  float x, y, z, length, alpha, beta, tag;
  double amps;
  float phase;
  float radius = 0.001f;
};

// A segment of length 1 along x whose first end is (x1, y1, z1).
inline ListedSegment alongX(float x1, float y1, float z1, double amps = 1e-3, float tag = 1) {
  return {x1 + 0.5f, y1, z1, 1, 0, 0, tag, amps, 0};
}

// Where a segment line holds each value, and NEC's format for it.
struct PrintedField {
  int column;
  const char* format;
  float ListedSegment::*value;
};

inline constexpr PrintedField segmentFields[] = {
    {8, "%9.5f", &ListedSegment::x},       {18, "%9.5f", &ListedSegment::y},
    {28, "%9.5f", &ListedSegment::z},      {38, "%9.5f", &ListedSegment::length},
    {48, "%10.5f", &ListedSegment::alpha}, {58, "%10.5f", &ListedSegment::beta},
    {69, "%9.5f", &ListedSegment::radius}, {95, "%6.0f", &ListedSegment::tag}};

// The segmentation table, then straight away the current table: no echo of
// an "EX" card stands between them.
inline Lines listingOf(const std::vector<ListedSegment>& segments) {
  Lines lines{"  A LISTING OF THE PROGRAM TESTS", Line(34, "- - - - SEGMENTATION DATA - - - -")};
  lines.insert(lines.end(), 8, "  (headings)");
  for (const ListedSegment& s : segments) {
    Line line;
    for (const PrintedField& field : segmentFields) {
      line.at(field.column, printed(field.format, s.*field.value));
    }
    lines.push_back(line);
  }
  lines.push_back("");
  lines.push_back(Line(30, "- - - CURRENTS AND LOCATION - - -"));
  lines.insert(lines.end(), 6, "  (headings)");
  for (const ListedSegment& s : segments) {
    lines.push_back(Line(74, printed("%11.4E", s.amps)).at(86, printed("%8.3f", s.phase)));
  }
  return lines;
}

// A deck: one comment card, the "CE" card, the cards given and "GE".
inline Lines deckOf(const Lines& cards) {
  return Lines{"CM a deck of the program tests", "CE"} + cards + Lines{"GE"};
}

// A fresh folder per test (the current directory meanwhile) in which the
// programs run.
class ProgramTest : public nec::testing::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    ListingTest::TearDown();
  }

  // Runs `program` until it ends or asks for a key after the last one of the
  // key script; standard error is kept in errors().
  int run(platform::Program program, std::string_view keys, std::string_view commandTail) {
    session_ = std::make_unique<platform::headless::Session>(
        platform::headless::parseKeyScript(keys).value());
    ::testing::internal::CaptureStderr();
    const int status = session_->run(program, commandTail);
    errors_ = ::testing::internal::GetCapturedStderr();
    return status;
  }

  const platform::Screen& screen() const { return session_->screen(); }
  const std::string& errors() const { return errors_; }

 private:
  std::filesystem::path previous_;
  std::unique_ptr<platform::headless::Session> session_;
  std::string errors_;
};

}  // namespace wirelook::testing
