#include "fuzz/fuzz_input.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <utility>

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

// Two bytes, so that the long texts that slow a run come rarely by chance.
constexpr std::array<std::uint8_t, 2> runMarker{0xFF, 0xFE};
constexpr std::size_t runUnit = 16 * 1024;

// The run that starts at `at`, in bytes, or 0.
std::size_t runAt(Bytes bytes, std::size_t at) {
  if (at + 3 >= bytes.size() || !std::ranges::equal(bytes.subspan(at, 2), runMarker)) return 0;
  return (bytes[at + 2] + std::size_t{1}) * runUnit;
}

std::string_view textOf(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A file written a run at a time; a write that fails is a fault of the target.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path)
      : descriptor_(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) {
    require(descriptor_ >= 0, "the input's file could not be made");
  }
  ~OutputFile() { ::close(descriptor_); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void put(std::string_view bytes) {
    require(::write(descriptor_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
            "the input could not be written to its file");
  }

 private:
  int descriptor_;
};

}  // namespace

const std::string& privateFolder() {
  static const PrivateFolder folder;
  return folder.path();
}

// The bytes between two runs are one piece each; a run marker is looked for
// only where its first byte stands.
Input::Input(std::string name, Bytes bytes, std::size_t longest) : name_(std::move(name)) {
  std::size_t literal = 0;  // where the bytes not yet taken begin
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != runMarker[0]) continue;
    const std::size_t run = runAt(bytes, i);
    if (run == 0 || size_ + (i - literal) + run > longest) continue;
    add(textOf(bytes.subspan(literal, i - literal)));
    const std::uint8_t c = bytes[i + 3];
    const std::string& unit = units_.try_emplace(c, runUnit, static_cast<char>(c)).first->second;
    for (std::size_t count = 0; count < run; count += runUnit) add(unit);
    i += 3;
    literal = i + 1;
  }
  add(textOf(bytes.subspan(literal)));
}

void Input::add(std::string_view run) {
  if (run.empty()) return;
  runs_.push_back(run);
  size_ += run.size();
}

std::string Input::writeToFile() const {
  const std::string path = (fs::path(privateFolder()) / name_).string();
  // A new file each time: ext4 flushes a file that is truncated and written
  // again to the disk when it is closed, which would be most of a run's time.
  ::unlink(path.c_str());
  OutputFile file(path);
  for (const std::string_view run : runs_) file.put(run);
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
