/*
 * Creates a uniquely named folder under the system temporary directory and can make it the working
 * directory. On destruction it restores the previous working directory before deleting the folder
 * and everything in it. Helper methods build paths inside the folder, write files in binary mode
 * and list the names of its entries. The free functions read a whole file back as text or as
 * bytes.
 */
#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace support {

ScratchFolder::ScratchFolder(std::string_view name, Enter enter) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  // mkdtemp fills in the six X's of pattern's own buffer, so afterwards pattern holds the real
  // name. When it fails, the constructor throws and no destructor runs.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
  path_ = pattern;
  if (enter == Enter::yes) {
    // previous_ is set only when entering, so the destructor changes directory back only in that
    // case.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The directory is restored before remove_all so the process is outside the folder it deletes.
  // Errors go into ignored because a destructor must not throw.
  if (previous_) std::filesystem::current_path(*previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::file(std::string_view name) const {
  return (path_ / name).string();
}

std::string ScratchFolder::write(std::string_view name, std::string_view content) const {
  const std::string path = file(name);
  // The temporary stream closes at the end of this statement, so the bytes are on disk when the
  // path is returned. If the file cannot be opened, nothing is written, but the path is still
  // returned.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::set<std::string> ScratchFolder::entries() const {
  std::set<std::string> names;
  // Only direct children are named; the contents of subfolders are not.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // When the file cannot be opened, the iterator pair is empty and the result is "".
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
  const std::string content = contentOf(file);
  return {content.begin(), content.end()};
}

}  // namespace support
