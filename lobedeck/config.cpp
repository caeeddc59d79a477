#include "lobedeck/config.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "lobedeck/menu.h"
#include "platform/failure.h"
#include "platform/filenames.h"
#include "platform/filewriter.h"
#include "platform/table.h"
#include "platform/textfile.h"

namespace lobedeck {

namespace {

using Field = std::string Config::*;

constexpr char configFile[] = "config.dat";
constexpr std::string_view changedMarker = "@";  // a path or extension was typed

// The values in the order of the file's lines.
constexpr std::array<Field, 5> fileOrder{&Config::plotType, &Config::trace, &Config::patternKind,
                                         &Config::plotPath, &Config::fileExtension};

// Menu keys that ask for a text instead of showing a second screen.
struct TypedValue {
  std::string_view menuKey;
  std::string_view prompt;
  Field field;
};

constexpr std::array typedValues{
    TypedValue{"F", "Enter new default file extension", &Config::fileExtension},
    TypedValue{"P", "Enter new default path", &Config::plotPath},
};

// The lists of the second screen; any other menu key leaves it empty.
constexpr std::array<std::string_view, 5> traceChoices{"'H'orizontal", "'V'ertical", "'B'oth", "",
                                                       "Hit key for option "};
constexpr std::array<std::string_view, 4> patternKindChoices{
    "H'o'rizontal radiation pattern", "Ver't'ical radiation pattern", "", "Hit key for option "};

struct ChoiceList {
  std::string_view menuKey;
  std::span<const std::string_view> lines;
};

constexpr std::array choiceLists{
    ChoiceList{"T", traceChoices},
    ChoiceList{"C", patternKindChoices},
};

// Every option key works whatever list was shown; some are on no list at all.
struct Option {
  std::string_view key;
  Field field;
  std::string_view value;
};

constexpr std::array options{
    Option{"P", &Config::plotType, "polar"},  Option{"A", &Config::plotType, "lpolar"},
    Option{"L", &Config::plotType, "linear"}, Option{"H", &Config::trace, "hp"},
    Option{"V", &Config::trace, "vp"},        Option{"B", &Config::trace, "both"},
    Option{"O", &Config::patternKind, "HRP"}, Option{"T", &Config::patternKind, "VRP"},
};

// What a config.dat made for a user holds: the example's values.
const Config exampleDefaults{"polar", "vp", "VRP", "plots/", "plt"};

void loadConfig(const std::string& path, Config& config) {
  platform::TextFileReader file(path);
  for (Field field : fileOrder) config.*field = file.readTextItem();
}

// The new file replaces the old one only once it is complete.
void saveConfig(const std::string& path, const Config& config) {
  platform::TextFileWriter file(path);
  for (Field field : fileOrder) file.writeLine(config.*field);
  file.commit();
}

// The config.dat of the user's configuration folder: $XDG_CONFIG_HOME/lobedeck,
// else ~/.config/lobedeck; none without either (a relative XDG_CONFIG_HOME
// counts as none, as the desktop's rules say).
std::optional<std::string> userConfigFile() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] == '/') {
    return std::string(configHome) + "/lobedeck/" + configFile;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return std::string(home) + "/.config/lobedeck/" + configFile;
  return std::nullopt;
}

// Makes the user's config.dat from the example defaults, and says so on
// `errors`.
bool createUserConfig(const std::string& path, platform::ErrorStream& errors) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (error) return false;
  try {
    saveConfig(path, exampleDefaults);
  } catch (const platform::Failure&) {
    return false;
  }
  errors.writeLine("lobedeck: made " + path + " with the example defaults");
  return true;
}

// The config.dat to read and write: the current folder's, or where it has
// none (a start from the desktop, in the home folder) the user's, made the
// first time. Neither is "File not found", naming both.
std::string configPath(platform::ErrorStream& errors) {
  const std::string here = platform::resolveFileName(configFile);
  if (std::filesystem::exists(here)) return here;
  const std::optional<std::string> user = userConfigFile();
  if (user && (std::filesystem::exists(*user) || createUserConfig(*user, errors))) return *user;
  throw platform::Failure(
      platform::FailureKind::fileNotFound,
      std::string("configure (") + configFile + (user ? ", " + *user : "") + ")");
}

void showExisting(platform::Console& console, const Config& config) {
  console.clearScreen();
  writeEmptyLines(console, 4);
  writeInZone(console, 2, "          The existing configuation is....");
  writeEmptyLines(console, 1);
  writeInZone(console, 2, "        'T'race to be plotted is " + config.trace);
  writeEmptyLines(console, 5);
  writeInZone(console, 2, "          Hit key for option");
}

void showChoices(platform::Console& console, const std::string& menuKey) {
  console.clearScreen();
  writeEmptyLines(console, 1);
  const auto list = platform::findRow(choiceLists, menuKey, &ChoiceList::menuKey);
  if (list == choiceLists.end()) return;
  for (std::string_view line : list->lines) writeInZone(console, 3, line);
}

void applyOption(const std::string& key, Config& config) {
  const auto option = platform::findRow(options, key, &Option::key);
  if (option != options.end()) config.*option->field = option->value;
}

// One pass: the menu key, then either a typed value or a second screen and
// an option key.
void runDefaultsMenu(platform::Console& console, std::string& menuKey, Config& config) {
  showExisting(console, config);
  const std::string key = waitMenuKey(console);
  menuKey.clear();
  const auto typed = platform::findRow(typedValues, key, &TypedValue::menuKey);
  if (typed != typedValues.end()) {
    menuKey = changedMarker;
    config.*typed->field = console.promptLine(typed->prompt);
    return;
  }
  showChoices(console, key);
  menuKey = waitMenuKey(console);
  applyOption(menuKey, config);
}

}  // namespace

void configure(platform::Console& console, std::string& menuKey, Config& config) {
  const platform::Routine routine{"configure"};
  console.clearScreen();
  const std::string path = configPath(console.errors());
  loadConfig(path, config);
  if (menuKey != "C") return;
  runDefaultsMenu(console, menuKey, config);
  saveConfig(path, config);
}

}  // namespace lobedeck
