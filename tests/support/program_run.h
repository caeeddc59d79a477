#pragma once
// The programs run on a headless console as the tests run them: keys from a
// script or from a front end of the test's own, standard error kept, and
// the console as the program left it; and fixtures whose tests each work in
// a fresh folder that is the current directory meanwhile.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/report.h"
#include "platform/textfile.h"
#include "tests/support/listing.h"
#include "tests/support/scratch_folder.h"

namespace support {

// The keys of a key script, as replay reads it.
std::vector<platform::Key> keysOf(std::string_view script);

// Lines for standard error kept as one text, each with its line end.
class KeptErrors : public platform::ErrorStream {
 public:
  void writeLine(std::string_view line) override {
    text_ += line;
    text_ += '\n';
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A console on a front end of the test's own; its printer port discards
// what it is sent, its lines for standard error are kept.
class ConsoleOn {
 public:
  explicit ConsoleOn(platform::FrontEnd& frontEnd) : console_(frontEnd, printer_, errors_) {}
  platform::Console& console() { return console_; }
  const std::string& errors() const { return errors_.text(); }

 private:
  platform::PrinterPort printer_;
  KeptErrors errors_;
  platform::Console console_;
};

// One run of a program, until it ends or asks for a key after the last one.
class ProgramRun {
 public:
  // The keys of a key script, as replay reads them.
  ProgramRun(platform::Program program, std::string_view keys, std::string_view commandTail);
  // The keys of `frontEnd`, which must outlive the run.
  ProgramRun(platform::Program program, platform::FrontEnd& frontEnd, std::string_view commandTail);

  int status() const { return status_; }  // the program's own, 0 when the keys ran out
  bool keysRanOut() const { return keysRanOut_; }
  const std::string& errors() const { return on_->errors(); }  // its standard error
  const platform::Console& console() const { return on_->console(); }
  const platform::Screen& screen() const { return console().screen(); }

 private:
  void run(platform::Program program, std::string_view commandTail);

  std::unique_ptr<platform::headless::ScriptedKeys> script_;
  std::unique_ptr<ConsoleOn> on_;
  int status_ = 0;
  bool keysRanOut_ = false;
};

// Empty when `program` shows the same screen after the keys `before`, F,
// the number `frequency`, Enter and the keys `after` on the listing of
// several frequencies `sweep` as after `before` and `after` on `alone`, the
// listing of that frequency alone, both runs waiting for a key without a
// report; else the first difference.
std::string choosingDifference(platform::Program program, const std::string& sweep,
                               const std::string& alone, int frequency, std::string_view before,
                               std::string_view after);

// A fresh folder per test, the current directory meanwhile, into which
// files are written.
class FolderTest : public ::testing::Test {
 protected:
  // Writes the lines, each ended by `lineEnd`; returns the file's path.
  std::string write(const Lines& lines, std::string_view lineEnd = "\n",
                    std::string_view name = "listing.out") const;
  // The same lines as a text in memory under the name `name`, which the
  // test keeps as long as it runs.
  platform::TextSource text(const Lines& lines, std::string_view lineEnd = "\n",
                            std::string_view name = "listing.out") const;
  // The path of a file the folder does not hold.
  std::string missing() const { return folder().file("no-such-file.out"); }
  const ScratchFolder& folder() const { return scratch_; }

 private:
  const ScratchFolder scratch_{"test", ScratchFolder::Enter::yes};
  mutable std::deque<std::string> texts_;
};

// A FolderTest whose tests run programs there.
class ProgramTest : public FolderTest {
 protected:
  // Runs `program` with a key script, as ProgramRun does, and keeps the run.
  int run(platform::Program program, std::string_view keys, std::string_view commandTail);
  const platform::Screen& screen() const { return lastRun_->screen(); }
  const platform::Console& console() const { return lastRun_->console(); }
  const std::string& errors() const { return lastRun_->errors(); }

 private:
  std::optional<ProgramRun> lastRun_;
};

}  // namespace support
