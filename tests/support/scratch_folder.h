#pragma once
// A fresh folder for a test or a benchmark, removed with everything in it
// when it is done; optionally the current directory while it lives.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class ScratchFolder {
 public:
  enum class Enter { no, yes };

  explicit ScratchFolder(std::string_view name, Enter enter = Enter::no);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of the file `name` in the folder.
  std::string file(std::string_view name) const;
  // Writes `content` as the file `name`; returns its path.
  std::string write(std::string_view name, std::string_view content) const;
  // The names of what the folder holds.
  std::set<std::string> entries() const;

 private:
  std::filesystem::path path_;
  std::optional<std::filesystem::path> previous_;
};

// The bytes of a file, empty when it cannot be read.
std::string contentOf(const std::filesystem::path& file);
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file);

}  // namespace support
