#pragma once
// Where the tests find the project's examples and fixtures, the shared
// corpus of real NEC files and the programs of the build.

#include <filesystem>
#include <string_view>

namespace support {

std::filesystem::path examplesFolder();  // examples/
std::filesystem::path fixturesFolder();  // tests/fixtures/
// ../shared/corpus beside the project, which a fresh clone lacks: the tests
// that read it skip without it (SKIP_WITHOUT_CORPUS).
std::filesystem::path corpusFolder();
// A program of the build (replay, escp2png); a test that runs one names it
// in add_project_test's DEPENDS.
std::filesystem::path builtProgram(std::string_view name);

}  // namespace support

// Skips the test, saying so, when the corpus file or folder `path` is absent.
#define SKIP_WITHOUT_CORPUS(path) \
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus at " << (path)
