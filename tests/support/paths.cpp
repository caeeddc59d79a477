/*
 * Builds the project's test folders from PROJECT_DIR and the build's programs from PROGRAMS_DIR,
 * macros that the build must define.
 */
#include "tests/support/paths.h"

namespace support {

std::filesystem::path examplesFolder() {
  return std::filesystem::path(PROJECT_DIR) / "examples";
}

std::filesystem::path fixturesFolder() {
  return std::filesystem::path(PROJECT_DIR) / "tests" / "fixtures";
}

std::filesystem::path corpusFolder() {
  return std::filesystem::path(PROJECT_DIR) / ".." / "shared" / "corpus";
}

std::filesystem::path builtProgram(std::string_view name) {
  return std::filesystem::path(PROGRAMS_DIR) / name;
}

}  // namespace support
