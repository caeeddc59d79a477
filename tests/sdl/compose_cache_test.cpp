/*
 * Tests composeCacheFolder, which is given a lookup function in place of the process environment,
 * so each case supplies its own variables through a map. The expected folder sits under an
 * absolute XDG_CACHE_HOME, or else under HOME/.cache. No folder is expected when XCOMPOSECACHE is
 * set (even to an empty value), when HOME already holds a .compose-cache, or when neither variable
 * gives an absolute path.
 */
#include "platform/sdl/compose_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace platform::sdl {
namespace {

TEST(ComposeCacheFolder, IsTheUsersCacheFolderUnlessXHasOneAlready) {
  const support::ScratchFolder scratch("compose-cache");
  const std::string home = (scratch.path() / "home").string();
  const std::string homeWithCache = (scratch.path() / "home-with-cache").string();
  std::filesystem::create_directories(home);
  // The folders exist on disk because composeCacheFolder checks the file system for
  // .compose-cache; only the case that uses homeWithCache should find one.
  std::filesystem::create_directories(homeWithCache + "/.compose-cache");
  struct Case {
    std::string what;
    std::map<std::string, std::string> environment;
    std::optional<std::string> folder;
  };
  const std::vector<Case> cases{
      {"~/.cache without XDG_CACHE_HOME",
       {{"HOME", home}},
       home + "/.cache/lobedeck-tools/compose"},
      {"XDG_CACHE_HOME before ~/.cache",
       {{"HOME", home}, {"XDG_CACHE_HOME", "/var/cache/u"}},
       "/var/cache/u/lobedeck-tools/compose"},
      {"XDG_CACHE_HOME without HOME", {{"XDG_CACHE_HOME", "/c"}}, "/c/lobedeck-tools/compose"},
      {"a relative XDG_CACHE_HOME counts as none",
       {{"HOME", home}, {"XDG_CACHE_HOME", "cache"}},
       home + "/.cache/lobedeck-tools/compose"},
      {"the user's own XCOMPOSECACHE", {{"HOME", home}, {"XCOMPOSECACHE", "/x"}}, std::nullopt},
      {"an empty XCOMPOSECACHE is the user's too",
       {{"HOME", home}, {"XCOMPOSECACHE", ""}},
       std::nullopt},
      {"X's own ~/.compose-cache",
       {{"HOME", homeWithCache}, {"XDG_CACHE_HOME", "/c"}},
       std::nullopt},
      {"neither HOME nor XDG_CACHE_HOME", {}, std::nullopt},
      {"a relative HOME", {{"HOME", "home"}}, std::nullopt},
  };
  for (const Case& c : cases) {
    // An unset name gives nullptr, which lets the cases tell an unset variable from one set to an
    // empty string, as the empty XCOMPOSECACHE case needs.
    const auto lookup = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(composeCacheFolder(lookup), c.folder) << c.what;
  }
}

}  // namespace
}  // namespace platform::sdl
