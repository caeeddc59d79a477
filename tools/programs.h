#pragma once
// The three programs by the names they are started by, for the tools and
// the page that run any of them.

#include <array>
#include <string_view>

#include "lobedeck/lobedeck.h"
#include "platform/report.h"
#include "platform/table.h"
#include "wirelook-in/wirelook_in.h"
#include "wirelook-out/wirelook_out.h"

namespace tools {

struct NamedProgram {
  std::string_view name;
  platform::Program program;
};

inline constexpr std::array programs{
    NamedProgram{"lobedeck", lobedeck::runLobedeck},
    NamedProgram{"wirelook-out", wirelook_out::runWirelookOut},
    NamedProgram{"wirelook-in", wirelook_in::runWirelookIn},
};

// The program of that name, or none.
inline platform::Program programNamed(std::string_view name) {
  const auto* found = platform::findRow(programs, name, &NamedProgram::name);
  return found == programs.end() ? nullptr : found->program;
}

}  // namespace tools
