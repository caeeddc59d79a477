#include "viewer3d/standalone.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/filenames.h"
#include "platform/filewatch.h"
#include "platform/report.h"
#include "platform/textfile.h"
#include "platform/waits.h"
#include "viewer3d/viewer.h"

namespace viewer3d {

namespace {

using platform::Console;

// A view's reading of the file: its structure, or the failure that ended it.
struct Reading {
  std::optional<nec::WireList> wires;
  std::optional<platform::Failure> failure;
};

Reading readWith(const FileView& view, const platform::TextSource& file) {
  try {
    return {view.read(file, nullptr), std::nullopt};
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
  std::vector<ViewKey> keys;        // every key of the view since the start, which a reload replays
  nec::FrequencyIndex frequencies;  // of a listing; none for other files
  int chosen = 1;                   // the frequency shown

  const FileView& fileView() const { return program.views[shown]; }
  std::size_t next() const { return (shown + 1) % readings.size(); }
  Scene scene() const { return {fileView().setup, *readings[shown].wires}; }
  // What the views read: the listing of the frequency shown, or the file.
  platform::TextSource source() const {
    return frequencies.count() > 1 ? nec::listingOf(frequencies, chosen)
                                   : platform::TextSource(fileName);
  }
};

// Every view's reading of `file` but that of `shown`, which is given.
std::vector<Reading> readOthers(const StandAloneProgram& program, const platform::TextSource& file,
                                std::size_t shown, nec::WireList wires) {
  std::vector<Reading> readings;
  for (std::size_t i = 0; i < program.views.size(); ++i) {
    readings.push_back(i == shown ? Reading{std::move(wires), std::nullopt}
                                  : readWith(program.views[i], file));
  }
  return readings;
}

// The structure of one view of the file, and of a listing the frequencies it
// holds and the one read.
struct FileReading {
  nec::WireList wires;
  nec::FrequencyIndex frequencies;
  int chosen = 1;
};

// Frequency `wanted` of a listing (nec::readFrequency), or the file.
FileReading readFile(const StandAloneProgram& program, const FileView& view,
                     const std::string& fileName, int wanted) {
  if (!program.readsFrequencies) return {view.read(fileName, nullptr), {}, 1};
  std::optional<nec::WireList> wires;
  nec::FrequencyIndex frequencies;
  const int chosen =
      nec::readFrequency(fileName, wanted, frequencies,
                         [&](const platform::TextSource& listing, nec::FrequencyIndex* index) {
                           wires.emplace(view.read(listing, index));
                         });
  return {std::move(*wires), std::move(frequencies), chosen};
}

// The window's words on the view shown, where the program names its views,
// and on the frequency shown.
void nameShownView(Console& console, const StandAloneView& view) {
  console.namePart(nec::frequencyTitle(view.frequencies, view.chosen));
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
  platform::PrinterPort noPrinter_;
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

// Fails when `wires` cannot be shown in place of the shown view's structure:
// it has no extent, or a zoom or shift of the keys so far overflows.
void tryShowing(const StandAloneView& view, const nec::WireList& wires) {
  TrialConsole trial;
  reopenView(trial.console(), Scene{view.fileView().setup, wires}, view.keys, view.state.selected);
}

// `wires` for the shown view and the other views read again from the source,
// with the view as the user left it.
void showReading(Console& console, StandAloneView& view, nec::WireList wires) {
  view.readings = readOthers(view.program, view.source(), view.shown, std::move(wires));
  view.state = reopenView(console, view.scene(), view.keys, view.state.selected);
  nameShownView(console, view);
}

// Reads the file again, at the frequency shown (or the last, when it holds
// fewer now). When the shown view's new structure reads and can be shown, it
// replaces the old one with the view as the user left it, and the other views
// are read again too. Otherwise the screen stays as it is, the report goes to
// standard error after the file's name, and the title says that the reload
// failed; the next change is tried again. Only a regular file is read: a name
// that has become a pipe, a device or a folder fails at once, as a file that
// cannot be read does. A key cuts the reading short (a file of gigabytes);
// false then, and the key is acted on first.
bool reload(Console& console, StandAloneView& view) {
  try {
    const platform::RegularFilesOnly regularFilesOnly;
    const platform::KeysCutShortWaits keysCutShort;
    FileReading reading = readFile(view.program, view.fileView(), view.fileName, view.chosen);
    tryShowing(view, reading.wires);
    view.frequencies = std::move(reading.frequencies);
    view.chosen = reading.chosen;
    showReading(console, view, std::move(reading.wires));
    console.noteFile(platform::FileNote::reloadFailed, false);
  } catch (const platform::Failure& failure) {
    console.errors().writeLine(view.fileName + ": " +
                               platform::failureReport(failure, console.language()));
    console.noteFile(platform::FileNote::reloadFailed, true);
  } catch (const platform::WaitCutShort&) {
    return false;
  }
  return true;
}

// The next key, or the change of the file; a reload that a key cut short
// comes again once no key waits.
platform::Key nextKey(Console& console, const platform::PointerKeys& pointerKeys,
                      platform::FileWatch& watch, bool reloadDue) {
  if (!reloadDue) return console.waitKey(pointerKeys, watch);
  const platform::Key key = console.readKey();
  return key.pressed() ? key : platform::Key::fileChanged();
}

// The frequency typed (brought within the listing's) replaces the one
// shown; one that does not read or show gives its failure report, and after
// a key the frequency before comes back. Either way the screen is drawn
// afresh, as a start with the same keys draws it.
void chooseFrequency(Console& console, StandAloneView& view) {
  const int wanted = std::clamp<int>(promptInPicture(console, "Enter frequency number"), 1,
                                     view.frequencies.count());
  try {
    nec::WireList wires = view.fileView().read(nec::listingOf(view.frequencies, wanted), nullptr);
    tryShowing(view, wires);
    view.chosen = wanted;
    showReading(console, view, std::move(wires));
  } catch (const platform::Failure& failure) {
    platform::reportFailure(console, failure);
    console.waitKey();
    view.state = reopenView(console, view.scene(), view.keys, view.state.selected);
  }
}

bool choosesFrequency(const StandAloneView& view, platform::Key key) {
  return view.frequencies.count() > 1 && (key.isCharacter('F') || key.isCharacter('f'));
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
  bool reloadDue = false;
  for (;;) {
    const Scene scene = view.scene();
    drawNotedFrame(console, scene, view.state);
    const platform::Key key = nextKey(console, viewPointerKeys(scene.setup), watch, reloadDue);
    if (key.kind == platform::Key::Kind::fileChanged) {
      reloadDue = !reload(console, view);
      continue;
    }
    if (view.readings.size() > 1 && showsNextView(key)) {
      showNextView(console, view);
      continue;
    }
    if (choosesFrequency(view, key)) {
      chooseFrequency(console, view);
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
    FileReading first = readFile(program, program.views.front(), fileName, 1);
    StandAloneView view{program,     fileName, {}, 0, {}, {}, std::move(first.frequencies),
                        first.chosen};
    view.state = openView(console, Scene{program.views.front().setup, first.wires});
    view.readings = readOthers(program, view.source(), 0, std::move(first.wires));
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
