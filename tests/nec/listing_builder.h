#pragma once
// Small synthetic NEC listings for the reader tests: lines built by placing
// texts at exact columns, and a fresh folder to write them into.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../platform/scratch_folder.h"

namespace nec::testing {

using Lines = std::vector<std::string>;

// The lines of a file, CR LF or LF ends taken off: a plain scan that tests
// hold the readers' results against.
inline Lines linesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  Lines lines;
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A line with texts at columns counted from 1, blanks between them.
class Line {
 public:
  Line() = default;
  Line(int column, std::string_view text) { at(column, text); }
  explicit Line(std::string text) : text_(std::move(text)) {}

  Line& at(int column, std::string_view text) {
    const auto begin = static_cast<std::size_t>(column - 1);
    if (text_.size() < begin + text.size()) text_.resize(begin + text.size(), ' ');
    text_.replace(begin, text.size(), text);
    return *this;
  }
  operator std::string() const { return text_; }  // NOLINT: lines are strings
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A number under a printf format, as NEC's Fortran formats print it.
inline std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

inline Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A fresh folder per test, removed afterwards.
class ListingTest : public ::testing::Test {
 protected:
  // Writes the lines, each ended by `lineEnd`, and returns the file's path.
  std::string write(const Lines& lines, std::string_view lineEnd = "\n",
                    std::string_view name = "listing.out") const {
    const std::string path = (folder_ / name).string();
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << lineEnd;
    return path;
  }

  std::string missing() const { return (folder_ / "no-such-listing.out").string(); }

  const platform::ScratchFolder scratch_{"nec-test"};
  const std::filesystem::path& folder_ = scratch_.path();
};

}  // namespace nec::testing
