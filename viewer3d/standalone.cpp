#include "viewer3d/standalone.h"

#include <iostream>
#include <optional>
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

// A view's reading of the file: its structure, or the failure that ended it.
struct Reading {
  std::optional<nec::WireList> wires;
  std::optional<platform::Failure> failure;
};

Reading readWith(const FileView& view, const std::string& fileName) {
  try {
    return {view.read(fileName), std::nullopt};
  } catch (const platform::Failure& failure) {
    return {std::nullopt, failure};
  }
}

// What the views of a stand-alone viewer hold while it runs.
struct StandAloneView {
  const StandAloneProgram& program;
  std::string fileName;
  std::vector<Reading> readings;  // one per view of the program
  std::size_t shown = 0;          // the view shown
  ViewState state;
  std::vector<ViewKey> keys;  // every key of the view since the start, which a reload replays

  const FileView& fileView() const { return program.views[shown]; }
  std::size_t next() const { return (shown + 1) % readings.size(); }
  Scene scene() const { return {fileView().setup, *readings[shown].wires}; }
};

// Every view's reading but that of `shown`, which is given.
std::vector<Reading> readOthers(const StandAloneProgram& program, const std::string& fileName,
                                std::size_t shown, nec::WireList wires) {
  std::vector<Reading> readings;
  for (std::size_t i = 0; i < program.views.size(); ++i) {
    readings.push_back(i == shown ? Reading{std::move(wires), std::nullopt}
                                  : readWith(program.views[i], fileName));
  }
  return readings;
}

// The window's words on the view shown, where the program names its views.
void nameShownView(Console& console, const StandAloneView& view) {
  if (view.fileView().name == nullptr) return;
  const Reading& next = view.readings[view.next()];
  const bool other = view.next() != view.shown && next.wires;
  console.nameView(
      view.fileView().name(*view.readings[view.shown].wires, other ? &*next.wires : nullptr));
}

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

// The view of `scene` as a fresh start shows it after `keys`; when
// `selected` is given, the piece of that number highlighted, or the last
// piece when there are fewer.
ViewState reopenView(Console& console, const Scene& scene, const std::vector<ViewKey>& keys,
                     std::optional<int> selected) {
  console.setMode(platform::ScreenMode::view);
  ViewState state = openView(console, scene);
  for (const ViewKey& key : keys) replayKey(console, scene, state, key);
  if (selected && state.selected != *selected) replayKey(console, scene, state, {'n', *selected});
  return state;
}

// Reads the file again. When the shown view's new structure reads and can
// be shown (it has an extent; no zoom or shift of the keys so far
// overflows), it replaces the old one with the view as the user left it, and
// the other views are read again too. Otherwise the screen stays as it is,
// the report goes to standard error after the file's name, and the title
// says that the reload failed; the next change is tried again.
void reload(Console& console, StandAloneView& view) {
  try {
    nec::WireList wires = view.fileView().read(view.fileName);
    TrialConsole trial;
    reopenView(trial.console(), Scene{view.fileView().setup, wires}, view.keys,
               view.state.selected);
    view.readings = readOthers(view.program, view.fileName, view.shown, std::move(wires));
    view.state = reopenView(console, view.scene(), view.keys, view.state.selected);
    console.noteFile(platform::FileNote::reloadFailed, false);
    nameShownView(console, view);
  } catch (const platform::Failure& failure) {
    std::cerr << view.fileName << ": " << platform::failureReport(failure, console.language())
              << '\n'
              << std::flush;
    console.noteFile(platform::FileNote::reloadFailed, true);
  }
}

// E, as a character: no extended key stands for it.
bool showsNextView(platform::Key key) {
  return key.isCharacter('E') || key.isCharacter('e');
}

// The next view as a fresh start of it shows it after the keys so far; a
// view whose reading failed ends the program with that failure.
void showNextView(Console& console, StandAloneView& view) {
  const Reading& next = view.readings[view.next()];
  if (next.failure) throw *next.failure;
  view.shown = view.next();
  view.state = reopenView(console, view.scene(), view.keys, std::nullopt);
  nameShownView(console, view);
}

// A frame, a key or a change of the file, and again, until Esc.
void followKeys(Console& console, StandAloneView& view, platform::FileWatch& watch) {
  for (;;) {
    const Scene scene = view.scene();
    drawNotedFrame(console, scene, view.state);
    const platform::Key key = console.waitKey(viewPointerKeys(scene.setup), watch);
    if (key.kind == platform::Key::Kind::fileChanged) {
      reload(console, view);
      continue;
    }
    if (view.readings.size() > 1 && showsNextView(key)) {
      showNextView(console, view);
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
    nec::WireList wires = program.views.front().read(fileName);
    StandAloneView view{program, fileName, {}, 0, {}, {}};
    view.state = openView(console, Scene{program.views.front().setup, wires});
    view.readings = readOthers(program, fileName, 0, std::move(wires));
    nameShownView(console, view);
    followKeys(console, view, watch);
    console.writeLine();
    console.writeLine();
    throw platform::Failure(platform::FailureKind::stop);
  } catch (const platform::Failure& failure) {
    return platform::reportFailure(console, failure);
  }
}

}  // namespace viewer3d
