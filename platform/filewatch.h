#pragma once
// Following a file on disk: whether it has changed since it was last read,
// and has then stayed as it is for a moment, so that a file still being
// written is not read half-way.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// What tells one version of a file from another without reading it: the
// file itself (editors often write a new file and rename it over the old
// one), its size and its modification time; or that there is none.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNanoseconds = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path` now; one that does not exist when it
// cannot be looked at.
FileStamp stampOf(const std::string& path);

class FileWatch {
 public:
  using Clock = std::chrono::steady_clock;
  // The file is looked at (one stat) at most this often.
  static constexpr Clock::duration lookInterval = std::chrono::milliseconds(125);
  // A change counts once the file has stayed the same this long.
  static constexpr Clock::duration settleTime = std::chrono::milliseconds(200);

  // Follows `path` from its present version on: stamp it before reading it,
  // so that a change made while it is read is noticed.
  explicit FileWatch(std::string path);

  // True once, when the file differs from the version last taken and has
  // stayed unchanged for settleTime; that version is then taken, so the
  // next change is reported again whatever becomes of this one.
  bool changed(Clock::time_point now = Clock::now());

 private:
  std::string path_;
  FileStamp taken_;
  std::optional<FileStamp> seen_;  // a version that differs from the one taken
  Clock::time_point seenSince_{};
  std::optional<Clock::time_point> lastLook_;
};

}  // namespace platform
