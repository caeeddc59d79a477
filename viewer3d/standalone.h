#pragma once
// The run of a stand-alone viewer program: the structure of the file named on
// the command line, shown until Esc ends the program, and shown again from
// the file each time it is saved. The two programs differ by their
// StandAloneProgram only.

#include <string>
#include <string_view>

#include "nec/structure.h"
#include "platform/console.h"
#include "viewer3d/setup.h"

namespace viewer3d {

// Reads the structure of the file `fileName`; its failures end the program.
using StructureReader = nec::WireList (*)(const std::string& fileName);

// What sets one stand-alone viewer program apart from the other.
struct StandAloneProgram {
  const ViewerSetup& setup;
  std::string_view usageLine;  // written when no file is named
  StructureReader read;
};

// Reports in English. The view mode; the file name is the command tail
// without its leading blanks, its case kept (the file opener finds a unique
// match ignoring case); an empty one writes the program's usage line at the
// top left and goes on to the reader, which refuses it. Then the view of the
// program's setup until Esc, which writes two line ends and ends the run with
// the "STOP" report. Returns the exit status: 0 after Esc, 1 after a failure
// report.
int runStandAloneViewer(platform::Console& console, std::string_view commandTail,
                        const StandAloneProgram& program);

}  // namespace viewer3d
