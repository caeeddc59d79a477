/*
 * Finds the name under which a name typed in any case can be opened, walking its path one part at
 * a time. resolveFileName keeps each part that exists as written; otherwise onlyMatch lists the
 * folder built so far and accepts a part only when exactly one entry fits. Any part that fits
 * nothing gives back the name unchanged.
 */
#include "platform/filenames.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Only ASCII letters are folded; other bytes must be equal as they are.
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

enum class Wanted { folder, file };

bool isWanted(const fs::directory_entry& entry, Wanted wanted) {
  std::error_code error;
  // An entry whose kind cannot be read counts as not wanted.
  return wanted == Wanted::folder ? entry.is_directory(error) : entry.is_regular_file(error);
}

// The one entry of `folder` that matches `part` ignoring case and is what is
// wanted, or nothing.
std::optional<fs::path> onlyMatch(const fs::path& folder, const fs::path& part, Wanted wanted) {
  const std::string name = part.string();
  std::optional<fs::path> found;
  int matches = 0;
  std::error_code error;
  // An empty folder is the current one; a folder that cannot be read ends the loop with no match.
  for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end;
       !error && entry != end; entry.increment(error)) {
    if (sameIgnoringCase(entry->path().filename().string(), name) && isWanted(*entry, wanted)) {
      found = entry->path().filename();
      ++matches;
    }
  }
  // Dipole.out and DIPOLE.OUT both matching dipole.out make two matches, so nothing is taken.
  return matches == 1 ? found : std::nullopt;
}

}  // namespace

std::string resolveFileName(const std::string& name) {
  std::error_code error;
  if (name.empty() || fs::exists(name, error)) return name;
  const fs::path path(name);
  fs::path found;
  for (auto part = path.begin(); part != path.end(); ++part) {
    // Only the last part must be a regular file; every part before it must be a folder.
    const Wanted wanted = std::next(part) == path.end() ? Wanted::file : Wanted::folder;
    if (fs::exists(found / *part, error)) {
      found /= *part;
    } else if (const std::optional<fs::path> match = onlyMatch(found, *part, wanted)) {
      found /= *match;
    } else {
      return name;
    }
  }
  return found.string();
}

std::string fileNameFrom(std::string_view commandTail) {
  // Only spaces are skipped; a tail of nothing but spaces gives an empty name.
  const std::size_t first = commandTail.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view{}
                                                     : commandTail.substr(first));
}

}  // namespace platform
