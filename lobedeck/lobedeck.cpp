#include "lobedeck/lobedeck.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "lobedeck/config.h"
#include "lobedeck/menu.h"
#include "lobedeck/plot_display.h"
#include "lobedeck/structure_view.h"
#include "nec/pattern.h"
#include "platform/report.h"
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
constexpr std::string_view creditLine =
    "      Rev 2.1                                              By  Tarvoquine";

// What the program keeps for the whole run.
struct Run {
  platform::Console& console;
  std::string fileName;
  Config config;
  nec::PatternTable& table;
  std::string menuKey;
};

struct MenuAction {
  std::string_view key;
  void (*act)(Run& run);
};

constexpr std::array menuActions{
    MenuAction{"2", [](Run& run) { showPlot2D(run.console, run.config, run.table); }},
    MenuAction{"3",
               [](Run& run) {
                 showStructureView(run.console, run.fileName, run.table, nec::Trace::vertical);
               }},
    // The defaults menu hands back the key that ended it; a Q ends the program.
    MenuAction{"C", [](Run& run) { configure(run.console, run.menuKey, run.config); }},
};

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
  nec::readPattern(run.fileName, run.table);
  nec::summarisePattern(run.table);
}

// 25 lines on 25 rows: ending the credit line scrolls everything up by one,
// which puts the banner on row 4, the options on rows 12-15 and the credit
// on row 24.
void drawMenu(platform::Console& console) {
  console.setMode(platform::ScreenMode::text);
  console.resetTextWindow();
  console.setColours(menuForeground, menuBackground);
  console.clearScreen();
  writeEmptyLines(console, 4);
  console.writeLine(banner);
  writeEmptyLines(console, 7);
  for (std::string_view line : optionLines) writeInZone(console, 2, line);
  writeEmptyLines(console, 8);
  console.writeLine(creditLine);
}

void runMainMenu(Run& run) {
  do {
    drawMenu(run.console);
    run.menuKey = waitMenuKey(run.console);
    const auto action = std::ranges::find(menuActions, run.menuKey, &MenuAction::key);
    if (action != menuActions.end()) action->act(run);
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
    const auto table = std::make_unique<nec::PatternTable>();
    Run run{console, platform::fileNameFrom(commandTail), {}, *table, {}};
    startUp(run);
    runMainMenu(run);
    endProgram(console);
    return 0;
  } catch (const platform::Failure& failure) {
    return platform::reportFailure(console, failure);
  }
}

}  // namespace lobedeck
