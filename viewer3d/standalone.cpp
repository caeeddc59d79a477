#include "viewer3d/standalone.h"

#include <iostream>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/filewatch.h"
#include "platform/report.h"
#include "platform/textfile.h"
#include "viewer3d/viewer.h"

namespace viewer3d {

namespace {

using platform::Console;

// What the view of a stand-alone viewer holds while it runs.
struct StandAloneView {
  const StandAloneProgram& program;
  std::string fileName;
  nec::WireList wires;
  ViewState state;
  std::vector<ViewKey> keys;  // every key since the start, which a reload replays
};

// A console with no keys and no printer, on which a reload is tried before
// it is shown.
class TrialConsole {
 public:
  Console& console() { return console_; }

 private:
  class NoKeys final : public platform::FrontEnd {
   public:
    platform::Key pollKey(const platform::Screen&) override { throw platform::SessionEnded{}; }
  };
  NoKeys noKeys_;
  platform::PrinterPort noPrinter_{"/dev/null"};
  Console console_{noKeys_, noPrinter_};
};

// The view of `scene` as a fresh start shows it after `keys`, the piece
// numbered `selected` highlighted, or the last piece when there are fewer.
ViewState reopenView(Console& console, const Scene& scene, const std::vector<ViewKey>& keys,
                     int selected) {
  console.setMode(platform::ScreenMode::view);
  ViewState state = openView(console, scene);
  for (const ViewKey& key : keys) replayKey(console, scene, state, key);
  if (state.selected != selected) replayKey(console, scene, state, {'n', selected});
  return state;
}

// Reads the file again. When the new structure reads and can be shown (it has
// an extent; no zoom or shift of the keys so far overflows), it replaces the
// old one with the view as the user left it. Otherwise the screen stays as it
// is, the report goes to standard error after the file's name, and the title
// says that the reload failed; the next change is tried again.
void reload(Console& console, StandAloneView& view) {
  try {
    nec::WireList wires = view.program.read(view.fileName);
    TrialConsole trial;
    reopenView(trial.console(), Scene{view.program.setup, wires}, view.keys, view.state.selected);
    view.wires = std::move(wires);
    view.state =
        reopenView(console, Scene{view.program.setup, view.wires}, view.keys, view.state.selected);
    console.noteFile({});
  } catch (const platform::Failure& failure) {
    std::cerr << view.fileName << ": " << platform::failureReport(failure, console.language())
              << '\n'
              << std::flush;
    console.noteFile("reload failed");
  }
}

// A frame, a key or a change of the file, and again, until Esc.
void followKeys(Console& console, StandAloneView& view, platform::FileWatch& watch) {
  const platform::PointerKeys pointerKeys = viewPointerKeys(view.program.setup);
  for (;;) {
    const Scene scene{view.program.setup, view.wires};
    drawFrame(console, scene, view.state);
    const platform::Key key = console.waitKey(pointerKeys, watch);
    if (key.kind == platform::Key::Kind::fileChanged) {
      reload(console, view);
      continue;
    }
    const std::optional<ViewKey> done = actOnKey(console, scene, view.state, key);
    if (!done) return;
    view.keys.push_back(*done);
  }
}

}  // namespace

int runStandAloneViewer(Console& console, std::string_view commandTail,
                        const StandAloneProgram& program) {
  console.setLanguage(platform::Language::english);
  try {
    const platform::Routine routine{"runStandAloneViewer"};
    console.setMode(platform::ScreenMode::view);
    const std::string fileName = platform::fileNameFrom(commandTail);
    console.nameFile(fileName);
    if (fileName.empty()) console.writeLine(program.usageLine);
    // Stamped before it is read, so that a change made meanwhile is noticed.
    platform::FileWatch watch(platform::resolveFileName(fileName));
    StandAloneView view{program, fileName, program.read(fileName), {}, {}};
    view.state = openView(console, Scene{program.setup, view.wires});
    followKeys(console, view, watch);
    console.writeLine();
    console.writeLine();
    throw platform::Failure(platform::FailureKind::stop);
  } catch (const platform::Failure& failure) {
    return platform::reportFailure(console, failure);
  }
}

}  // namespace viewer3d
