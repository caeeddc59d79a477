#pragma once
// X's input method, which gives dead keys and the Compose key their
// characters, compiles the locale's Compose table (half a megabyte of text)
// at every start, unless it finds the table compiled in its cache:
// ~/.compose-cache, or the folder that XCOMPOSECACHE names. Where the user
// has neither, the window names one in the user's cache folder, so that only
// the first start compiles the table (some 10 ms of the time to the first
// picture). X keeps the same table there, so typed text is as before; it
// keeps no cache for root.

#include <functional>
#include <optional>
#include <string>

namespace platform::sdl {

// The value of an environment variable, null when it is unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The folder to name in XCOMPOSECACHE: $XDG_CACHE_HOME/lobedeck-tools/compose,
// else ~/.cache/lobedeck-tools/compose (a relative XDG_CACHE_HOME counts as
// none). None when XCOMPOSECACHE is set already, when ~/.compose-cache
// exists, or without an absolute HOME or XDG_CACHE_HOME.
std::optional<std::string> composeCacheFolder(const EnvironmentLookup& lookup);

// Names that folder in XCOMPOSECACHE for X, made (readable by the user only)
// where it is missing. A folder that cannot be made is passed over silently:
// X then compiles the table as before.
void nameComposeCache();

}  // namespace platform::sdl
