#pragma once
// lobedeck on a headless console, in a fresh folder that is the current
// directory for the test: the program reads config.dat from there.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lobedeck/lobedeck.h"
#include "tests/support/paths.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace lobedeck {

namespace fs = std::filesystem;
using support::contentOf;

// The config.dat most tests start from: values that no menu key produces,
// so that every option key visibly changes one of them.
inline constexpr std::string_view startingConfig = "bars\r\ndots\r\nXRP\r\nc:\\plots\r\ndat\r\n";

// A listing of tests/fixtures/lobedeck.
inline std::string fixture(std::string_view name) {
  return contentOf(support::fixturesFolder() / "lobedeck" / name);
}

inline std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

class LobedeckTest : public support::ProgramTest {
 protected:
  // Runs the program until it ends or asks for a key after the last one of
  // `keys` (a key script); standard error is kept in errors().
  int run(std::string_view keys, std::string_view commandTail) {
    return ProgramTest::run(runLobedeck, keys, commandTail);
  }
  void writeFile(std::string_view name, std::string_view content) const {
    folder().write(name, content);
  }
  std::set<std::string> entries() const { return folder().entries(); }
};

// Most tests start from startingConfig and the short listing "short.out".
class WithListingTest : public LobedeckTest {
 protected:
  void SetUp() override {
    LobedeckTest::SetUp();
    writeFile("config.dat", startingConfig);
    writeFile("short.out", fixture("short.out"));
  }
};

}  // namespace lobedeck
