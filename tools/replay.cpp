// replay PROGRAM [--keys KEYS] [--png FILE] [--text FILE] [--printer FILE] [--] COMMAND-TAIL...
//
// Runs a program in the current directory on a headless console, feeds it
// KEYS, and writes the screen it shows when it ends or asks for a key after
// the last one. The exit status is the program's own, 0 when the keys ran
// out, and 2 for a mistake on replay's own command line or a screen file
// that cannot be written.

#include <sys/stat.h>

#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/filewriter.h"
#include "platform/headless/headless.h"
#include "platform/png.h"
#include "platform/signals.h"
#include "tools/programs.h"

namespace {

constexpr int replayFailed = 2;

struct Options {
  platform::Program program = nullptr;
  std::string keys;
  std::string png;
  std::string text;
  std::string printer;
  std::string commandTail;
};

struct Flag {
  std::string_view name;
  std::string Options::*value;
};

constexpr std::array flags{
    Flag{"--keys", &Options::keys},
    Flag{"--png", &Options::png},
    Flag{"--text", &Options::text},
    Flag{"--printer", &Options::printer},
};

int complain(std::string_view message) {
  std::cerr << "replay: " << message << '\n';
  return replayFailed;
}

std::string joined(char** words, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += words[i];
  }
  return text;
}

// The options, or the one line that says what is wrong with them.
std::optional<Options> parseOptions(int argc, char** argv, std::string& problem) {
  if (argc < 2) {
    problem =
        "usage: replay PROGRAM [--keys KEYS] [--png FILE] [--text FILE] [--printer FILE] "
        "[--] COMMAND-TAIL...";
    return std::nullopt;
  }
  Options options;
  options.program = tools::programNamed(argv[1]);
  if (options.program == nullptr) {
    problem = std::string("unknown program ") + argv[1];
    return std::nullopt;
  }
  int i = 2;
  for (; i < argc; i += 2) {
    const std::string_view word = argv[i];
    if (word == "--") {
      ++i;
      break;
    }
    if (!word.starts_with("--")) break;
    const auto flag = platform::findRow(flags, word, &Flag::name);
    if (flag == flags.end()) {
      problem = "unknown option " + std::string(word);
      return std::nullopt;
    }
    if (i + 1 == argc) {
      problem = std::string(word) + " needs a value";
      return std::nullopt;
    }
    options.*flag->value = argv[i + 1];
  }
  options.commandTail = joined(argv + i, argc - i);
  return options;
}

// A FIFO or a device given as the printer file is left to the printer port,
// which takes what a program's port takes and refuses the rest.
bool isSpecialFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
  // Signals and a file-size limit end or fail a run as they do the programs.
  platform::endOnSignals();
  std::string problem;
  const std::optional<Options> options = parseOptions(argc, argv, problem);
  if (!options) return complain(problem);
  const auto keys = platform::headless::parseKeyScript(options->keys);
  if (!keys) return complain("unknown key name in " + options->keys);
  // The printer file holds this run's bytes only, and exists even when none came.
  if (!options->printer.empty() && !isSpecialFile(options->printer) &&
      !platform::writeFile(options->printer, {})) {
    return complain("cannot write " + options->printer);
  }

  platform::headless::Session session(
      *keys, options->printer.empty() ? std::nullopt : std::optional(options->printer));
  const int status = session.run(options->program, options->commandTail);

  if (!options->png.empty() && !platform::writePng(session.screen(), options->png)) {
    return complain("cannot write " + options->png);
  }
  if (!options->text.empty() &&
      !platform::writeFile(options->text, platform::headless::screenText(session.screen()))) {
    return complain("cannot write " + options->text);
  }
  return status;
}
