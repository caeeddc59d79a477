/*
 * Reads a field of /proc/self/status by its prefix, and resets the kernel's peak resident size by
 * writing "5" to /proc/self/clear_refs.
 */
#include "tests/support/memory.h"

#include <fstream>
#include <string>

namespace support {

long statusKiB(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // std::stol skips the blanks after the field's name and stops at the " kB" unit.
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return -1;
}

bool resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  return clear.good();
}

}  // namespace support
