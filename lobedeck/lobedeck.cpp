#include "lobedeck/lobedeck.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "lobedeck/config.h"
#include "lobedeck/menu.h"
#include "lobedeck/plot_display.h"
#include "lobedeck/structure_view.h"
#include "lobedeck/sweep_page.h"
#include "nec/listing.h"
#include "nec/pattern.h"
#include "platform/filenames.h"
#include "platform/report.h"
#include "platform/table.h"
#include "platform/textfile.h"

namespace lobedeck {

namespace {

constexpr std::string_view usageLine = "Usage: lobedeck FILE, where FILE is NEC output file";
constexpr std::string_view quitKey = "Q";

constexpr int menuForeground = platform::colour::yellow;
constexpr int menuBackground = platform::colour::blue;

constexpr std::string_view banner = "                      N E C    L O B E D E C K";
constexpr std::array<std::string_view, 4> optionLines{
    "           '2'  2D Display pattern",
    "           '3'  3D Display pattern",
    "           'C'  Change program defaults",
    "           'Q'  Quit",
};
// After the four, for a listing of several frequencies.
constexpr std::string_view frequencyOption = "           'F'  Frequency  ";
constexpr std::string_view sweepOption = "           '4'  Impedance and SWR across the frequencies";
constexpr int linesAfterOptions = 8;  // less the sweep's option lines
constexpr std::string_view creditLine =
    "      Rev 2.1                                              By  Tarvoquine";

// What the program keeps for the whole run: the frequency chosen of the
// listing's frequencies, its pattern, and the reference impedance of the
// sweep page.
struct Run {
  platform::Console& console;
  std::string fileName;
  Config config;
  std::unique_ptr<nec::PatternTable> table;
  std::string menuKey;
  nec::FrequencyIndex frequencies;
  int chosen = 1;
  double referenceImpedance = defaultReferenceImpedance;

  bool isSweep() const { return frequencies.count() > 1; }
  platform::TextSource chosenListing() const { return nec::listingOf(frequencies, chosen); }
};

// The pattern of a listing, with its statistics, in a table of its own, so
// that a reading that fails leaves the present one as it is.
std::unique_ptr<nec::PatternTable> patternOf(const platform::TextSource& listing,
                                             nec::FrequencyIndex* frequencies = nullptr) {
  auto table = std::make_unique<nec::PatternTable>();
  nec::readPattern(listing, *table, nec::classicLayout, frequencies);
  nec::summarisePattern(*table);
  return table;
}

// The number typed becomes the frequency shown everywhere; a frequency that
// does not read gives its failure report, and after a key the menu comes
// back as it was.
void chooseFrequency(Run& run) {
  const int count = run.frequencies.count();
  const int wanted = std::clamp<int>(run.console.promptInteger("Enter frequency number"), 1, count);
  try {
    run.table = patternOf(nec::listingOf(run.frequencies, wanted));
  } catch (const platform::Failure& failure) {
    platform::reportFailure(run.console, failure);
    run.console.waitKey();
    return;
  }
  run.chosen = wanted;
  run.console.namePart(nec::frequencyTitle(run.frequencies, run.chosen));
}

struct MenuAction {
  std::string_view key;
  bool sweepOnly;  // a key like any other for a listing of one frequency
  void (*act)(Run& run);
};

constexpr std::array menuActions{
    MenuAction{"2", false,
               [](Run& run) { showPlot2D(run.console, run.config, *run.table, run.fileName); }},
    MenuAction{"3", false,
               [](Run& run) {
                 showStructureView(run.console, run.chosenListing(), *run.table,
                                   nec::Trace::vertical);
               }},
    // The defaults menu hands back the key that ended it; a Q ends the program.
    MenuAction{"C", false, [](Run& run) { configure(run.console, run.menuKey, run.config); }},
    MenuAction{"F", true, chooseFrequency},
    MenuAction{"4", true,
               [](Run& run) {
                 showSweepPage(run.console, run.frequencies, run.chosen, run.referenceImpedance);
               }},
};

// The first frequency, read with the whole file, which is indexed on the
// way; a sweep whose first frequency is broken opens at the first that
// reads.
void readListing(Run& run) {
  run.chosen = nec::readFrequency(
      run.fileName, 1, run.frequencies,
      [&](const platform::TextSource& listing, nec::FrequencyIndex* frequencies) {
        run.table = patternOf(listing, frequencies);
      });
  run.console.namePart(nec::frequencyTitle(run.frequencies, run.chosen));
}

void startUp(Run& run) {
  if (run.fileName.empty()) {
    run.console.writeLine(usageLine);
    const std::string typed = run.console.promptLine("Enter filename");
    run.console.writeLine(typed);
    // Typed in the PC's characters; a name from the command line is used as it is.
    run.fileName = platform::utf8FromPcText(typed);
  }
  run.console.nameFile(run.fileName);
  configure(run.console, run.menuKey, run.config);
  run.console.writeLine("loading data ...");
  readListing(run);
}

// 25 lines on 25 rows: ending the credit line scrolls everything up by one,
// which puts the banner on row 4, the options on rows 12-15 (to 17 for a
// sweep) and the credit on row 24.
void drawMenu(const Run& run) {
  platform::Console& console = run.console;
  console.setMode(platform::ScreenMode::text);
  console.resetTextWindow();
  console.setColours(menuForeground, menuBackground);
  console.clearScreen();
  writeEmptyLines(console, 4);
  console.writeLine(banner);
  writeEmptyLines(console, 7);
  for (std::string_view line : optionLines) writeInZone(console, 2, line);
  int emptyLines = linesAfterOptions;
  if (run.isSweep()) {
    writeInZone(console, 2,
                std::string(frequencyOption) + std::to_string(run.chosen) + " of " +
                    std::to_string(run.frequencies.count()) + ": " +
                    run.frequencies.at(run.chosen).frequency);
    writeInZone(console, 2, sweepOption);
    emptyLines -= 2;
  }
  writeEmptyLines(console, emptyLines);
  console.writeLine(creditLine);
}

void runMainMenu(Run& run) {
  do {
    drawMenu(run);
    run.menuKey = waitMenuKey(run.console);
    const auto action = platform::findRow(menuActions, run.menuKey, &MenuAction::key);
    if (action != menuActions.end() && (run.isSweep() || !action->sweepOnly)) action->act(run);
  } while (run.menuKey != quitKey);
}

void endProgram(platform::Console& console) {
  console.setMode(platform::ScreenMode::text);
  console.setColours(platform::colour::lightGrey, platform::colour::black);
  console.clearScreen();
}

}  // namespace

int runLobedeck(platform::Console& console, std::string_view commandTail) {
  console.setLanguage(platform::Language::italian);
  try {
    Run run{console, platform::fileNameFrom(commandTail), {}, {}, {}, {}};
    startUp(run);
    runMainMenu(run);
    endProgram(console);
    return 0;
  } catch (const platform::Failure& failure) {
    return platform::reportFailure(console, failure);
  }
}

}  // namespace lobedeck
