#include "fuzz/fuzz_input.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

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

// The file being written; a write that fails is a fault of the target.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path)
      : descriptor_(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) {
    require(descriptor_ >= 0, "the input's file could not be made");
  }
  ~OutputFile() { ::close(descriptor_); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void put(const void* bytes, std::size_t count) {
    require(::write(descriptor_, bytes, count) == static_cast<ssize_t>(count),
            "the input could not be written to its file");
  }

 private:
  int descriptor_;
};

// Written a piece at a time: a reader that held a whole long line would be
// found out by its own allocation (scripts/fuzz limits the size of one).
void writeRun(OutputFile& file, std::size_t count, std::uint8_t c) {
  std::array<std::uint8_t, runUnit> unit;
  unit.fill(c);
  for (; count > 0; count -= runUnit) file.put(unit.data(), runUnit);
}

// The run that starts at `at`, in bytes, or 0.
std::size_t runAt(Bytes bytes, std::size_t at) {
  if (at + 3 >= bytes.size() || !std::ranges::equal(bytes.subspan(at, 2), runMarker)) return 0;
  return (bytes[at + 2] + std::size_t{1}) * runUnit;
}

// The bytes between two runs go out in one write each; a run marker is
// looked for only where its first byte stands.
void writeExpanded(OutputFile& file, Bytes bytes, std::size_t longest) {
  std::size_t written = 0;
  std::size_t literal = 0;  // where the bytes not yet written begin
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != runMarker[0]) continue;
    const std::size_t run = runAt(bytes, i);
    if (run == 0 || written + (i - literal) + run > longest) continue;
    file.put(bytes.data() + literal, i - literal);
    written += i - literal;
    writeRun(file, run, bytes[i + 3]);
    written += run;
    i += 3;
    literal = i + 1;
  }
  file.put(bytes.data() + literal, bytes.size() - literal);
}

}  // namespace

const std::string& privateFolder() {
  static const PrivateFolder folder;
  return folder.path();
}

std::string writeInput(std::string_view name, Bytes bytes, std::size_t longest) {
  const std::string path = (fs::path(privateFolder()) / name).string();
  // A new file each time: ext4 flushes a file that is truncated and written
  // again to the disk when it is closed, which would be most of a run's time.
  ::unlink(path.c_str());
  OutputFile file(path);
  writeExpanded(file, bytes, longest);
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
