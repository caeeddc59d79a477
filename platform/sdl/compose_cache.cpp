#include "platform/sdl/compose_cache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::sdl {

namespace {

bool absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

// Makes the cache folder at the top of FOLDER's last three levels (the
// user's cache folder, lobedeck-tools, compose) and the two below it where
// they are missing, each readable by the user only; false where one cannot
// be made. The folder above them (the home) is never made.
bool makeCacheFolder(const std::filesystem::path& folder) {
  for (const std::filesystem::path& level :
       {folder.parent_path().parent_path(), folder.parent_path(), folder}) {
    if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  std::error_code error;
  return std::filesystem::is_directory(folder, error);
}

}  // namespace

std::optional<std::string> composeCacheFolder(const EnvironmentLookup& lookup) {
  if (lookup("XCOMPOSECACHE") != nullptr) return std::nullopt;
  const char* home = lookup("HOME");
  std::error_code error;
  if (absolute(home) && std::filesystem::exists(std::string(home) + "/.compose-cache", error)) {
    return std::nullopt;
  }
  constexpr const char* ours = "/lobedeck-tools/compose";
  const char* cacheHome = lookup("XDG_CACHE_HOME");
  if (absolute(cacheHome)) return std::string(cacheHome) + ours;
  if (absolute(home)) return std::string(home) + "/.cache" + ours;
  return std::nullopt;
}

void nameComposeCache() {
  const std::optional<std::string> folder =
      composeCacheFolder([](const char* name) { return std::getenv(name); });
  if (folder && makeCacheFolder(*folder)) setenv("XCOMPOSECACHE", folder->c_str(), 0);
}

}  // namespace platform::sdl
