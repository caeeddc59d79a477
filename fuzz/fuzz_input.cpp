#include "fuzz/fuzz_input.h"

#include <stdlib.h>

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
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  require(file.good(), "the input could not be written to its file");
  return path;
}

bool isInputFailure(platform::FailureKind kind) {
  using enum platform::FailureKind;
  return kind == inputPastEnd || kind == subscriptOutOfRange || kind == divisionByZero ||
         kind == overflow;
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken invariant: %s\n", what);
  std::abort();
}

}  // namespace fuzz
