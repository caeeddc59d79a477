#include "fuzz/fuzz_input.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Made under TMPDIR (scripts/fuzz points it into the build tree, so that a
// crashed run leaves nothing elsewhere) and removed at a normal exit.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("fuzz: cannot make a temporary folder");
      std::abort();
    }
    path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Two bytes, so that the long files that slow a run come rarely by chance.
constexpr std::array<std::uint8_t, 2> runMarker{0xFF, 0xFE};
constexpr std::size_t runUnit = 16 * 1024;
constexpr std::size_t longestFile = 4 * 1024 * 1024;

// Written a piece at a time: a reader that held a whole long line would be
// found out by its own allocation (scripts/fuzz limits the size of one).
void writeRun(std::ofstream& file, std::size_t count, char c) {
  const std::string unit(runUnit, c);
  for (; count > 0; count -= runUnit)
    file.write(unit.data(), static_cast<std::streamsize>(runUnit));
}

// The run that starts at `at`, in bytes, or 0.
std::size_t runAt(Bytes bytes, std::size_t at) {
  if (at + 3 >= bytes.size() || !std::ranges::equal(bytes.subspan(at, 2), runMarker)) return 0;
  return (bytes[at + 2] + std::size_t{1}) * runUnit;
}

void writeExpanded(std::ofstream& file, Bytes bytes) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t run = runAt(bytes, i);
    if (run > 0 && written + run <= longestFile) {
      writeRun(file, run, static_cast<char>(bytes[i + 3]));
      written += run;
      i += 3;
    } else {
      file.put(static_cast<char>(bytes[i]));
      ++written;
    }
  }
}

}  // namespace

const std::string& privateFolder() {
  static const PrivateFolder folder;
  return folder.path();
}

std::string writeInput(std::string_view name, Bytes bytes) {
  const std::string path = (fs::path(privateFolder()) / name).string();
  // A new file each time: ext4 flushes a file that is truncated and written
  // again to the disk when it is closed, which would be most of a run's time.
  fs::remove(path);
  std::ofstream file(path, std::ios::binary);
  writeExpanded(file, bytes);
  file.close();
  require(file.good(), "the input could not be written to its file");
  return path;
}

bool isInputFailure(platform::FailureKind kind) {
  using enum platform::FailureKind;
  return kind == inputPastEnd || kind == subscriptOutOfRange || kind == divisionByZero ||
         kind == overflow || kind == geometryError;
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken invariant: %s\n", what);
  std::abort();
}

}  // namespace fuzz
