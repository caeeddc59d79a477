#include "viewer3d/standalone.h"

#include "platform/failure.h"
#include "platform/report.h"
#include "platform/textfile.h"
#include "viewer3d/viewer.h"

namespace viewer3d {

namespace {

// Both programs have the same usage line, the listing viewer's too.
constexpr std::string_view usageLine = "Usage: wirelook FILE, where FILE is NEC input file";

}  // namespace

int runStandAloneViewer(platform::Console& console, std::string_view commandTail,
                        const ViewerSetup& setup, StructureReader read) {
  console.setLanguage(platform::Language::english);
  try {
    const platform::Routine routine{"runStandAloneViewer"};
    console.setMode(platform::ScreenMode::view);
    const std::string fileName = platform::fileNameFrom(commandTail);
    console.nameFile(fileName);
    if (fileName.empty()) console.writeLine(usageLine);
    const nec::WireList wires = read(fileName);
    const Scene scene{setup, wires};
    ViewState state = openView(console, scene);
    runKeyLoop(console, scene, state);
    console.writeLine();
    console.writeLine();
    throw platform::Failure(platform::FailureKind::stop);
  } catch (const platform::Failure& failure) {
    return platform::reportFailure(console, failure);
  }
}

}  // namespace viewer3d
