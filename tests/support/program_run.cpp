/*
 * Runs a program on a headless console, fed by a key script or a test's front end, and keeps its
 * status, standard error and screen. choosingDifference runs a program twice and compares the two
 * screens. FolderTest writes lines to files or to texts in memory inside a per-test scratch
 * folder, and ProgramTest keeps the last run so that its screen can be checked.
 */
#include "tests/support/program_run.h"

#include <fstream>
#include <utility>

#include "tests/support/screen.h"

namespace support {

std::vector<platform::Key> keysOf(std::string_view script) {
  return platform::headless::parseKeyScript(script).value();
}

// script_ is declared before on_, so the scripted keys exist before the console is built on them.
ProgramRun::ProgramRun(platform::Program program, std::string_view keys,
                       std::string_view commandTail)
    : script_(std::make_unique<platform::headless::ScriptedKeys>(keysOf(keys))),
      on_(std::make_unique<ConsoleOn>(*script_)) {
  run(program, commandTail);
}

ProgramRun::ProgramRun(platform::Program program, platform::FrontEnd& frontEnd,
                       std::string_view commandTail)
    : on_(std::make_unique<ConsoleOn>(frontEnd)) {
  run(program, commandTail);
}

// Running out of keys ends the session by throwing SessionEnded. That is recorded as keysRanOut,
// and status_ keeps its 0.
void ProgramRun::run(platform::Program program, std::string_view commandTail) {
  try {
    status_ = program(on_->console(), commandTail);
  } catch (const platform::SessionEnded&) {
    keysRanOut_ = true;
  }
}

std::string choosingDifference(platform::Program program, const std::string& sweep,
                               const std::string& alone, int frequency, std::string_view before,
                               std::string_view after) {
  // For frequency 3, the keys become before + "F3{ENTER}" + after.
  const std::string choosing = std::string(before) + "F" + std::to_string(frequency) + "{ENTER}";
  const ProgramRun chosen(program, choosing + std::string(after), sweep);
  const ProgramRun own(program, std::string(before) + std::string(after), alone);
  // A run that fails or writes to standard error makes the screens meaningless, so that run is
  // reported instead.
  for (const ProgramRun* run : {&chosen, &own}) {
    if (run->status() != 0 || !run->errors().empty()) {
      return "a run ends with status " + std::to_string(run->status()) + ": " + run->errors();
    }
  }
  return screenDifference(chosen.screen(), own.screen());
}

std::string FolderTest::write(const Lines& lines, std::string_view lineEnd,
                              std::string_view name) const {
  const std::string path = folder().file(name);
  // Binary mode writes lineEnd as given, so CR LF tests get exactly those bytes.
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << lineEnd;
  return path;
}

platform::TextSource FolderTest::text(const Lines& lines, std::string_view lineEnd,
                                      std::string_view name) const {
  // A deque does not move its earlier strings when it grows, so each text stays where it was made
  // for as long as the test runs.
  std::string& bytes = texts_.emplace_back();
  for (const std::string& line : lines) bytes.append(line).append(lineEnd);
  return platform::TextSource::inMemory(std::string(name), bytes);
}

int ProgramTest::run(platform::Program program, std::string_view keys,
                     std::string_view commandTail) {
  // Each call replaces the kept run, so screen() and errors() always describe the latest one.
  lastRun_.reset();
  lastRun_.emplace(program, keys, commandTail);
  return lastRun_->status();
}

}  // namespace support
