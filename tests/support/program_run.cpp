#include "tests/support/program_run.h"

#include <fstream>
#include <utility>

namespace support {

std::vector<platform::Key> keysOf(std::string_view script) {
  return platform::headless::parseKeyScript(script).value();
}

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

void ProgramRun::run(platform::Program program, std::string_view commandTail) {
  ::testing::internal::CaptureStderr();
  try {
    status_ = program(on_->console(), commandTail);
  } catch (const platform::SessionEnded&) {
    keysRanOut_ = true;
  }
  errors_ = ::testing::internal::GetCapturedStderr();
}

std::string FolderTest::write(const Lines& lines, std::string_view lineEnd,
                              std::string_view name) const {
  const std::string path = folder().file(name);
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << lineEnd;
  return path;
}

int ProgramTest::run(platform::Program program, std::string_view keys,
                     std::string_view commandTail) {
  lastRun_.reset();
  lastRun_.emplace(program, keys, commandTail);
  return lastRun_->status();
}

}  // namespace support
