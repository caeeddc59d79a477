#pragma once
// The five user defaults of "config.dat" and the defaults menu.

#include <string>

#include "platform/console.h"

namespace lobedeck {

struct Config {
  std::string plotType;       // "polar", "lpolar", "linear"
  std::string trace;          // "hp", "vp", "both": what the polar plot draws
  std::string patternKind;    // "HRP", "VRP"
  std::string plotPath;       // any text the user typed
  std::string fileExtension;  // any text the user typed
};

// Clears the screen and loads "config.dat": the current folder's, or where
// it has none the one in the user's configuration folder
// ($XDG_CONFIG_HOME/lobedeck, else ~/.config/lobedeck), which is made from
// the example defaults the first time (said on standard error). With
// `menuKey` "C" it then runs the defaults menu and writes the file it read;
// `menuKey` comes back holding "@" after a new path or extension was typed,
// otherwise the option key. Neither file is "File not found" in configure,
// with both names.
void configure(platform::Console& console, std::string& menuKey, Config& config);

}  // namespace lobedeck
