#pragma once
// Following a file on disk: whether a writer has finished a new version of
// it, so that a file still being written is not read half-way.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// What tells one version of a file from another without reading it: the
// file itself (editors often write a new file and rename it over the old
// one), its kind, its size and its modification time; or that there is none.
struct FileStamp {
  bool exists = false;
  bool regular = false;  // a regular file, not a folder, pipe or device
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNanoseconds = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path` now; one that does not exist when it
// cannot be looked at.
FileStamp stampOf(const std::string& path);

// How a watch learns of a change. Notified: the system says when a writer
// closes the file or a file is renamed over it (inotify), and a file still
// open for writing is never taken, however long its writer pauses. Polled:
// the file is looked at a few times a second and taken once it has stayed
// the same for a moment; where notices cannot be had, a notified watch polls.
enum class Following { notified, polled };

class FileWatch {
 public:
  using Clock = std::chrono::steady_clock;
  // A polled file is looked at at most this often.
  static constexpr Clock::duration lookInterval = std::chrono::milliseconds(125);
  // Polled, a change counts once the file has stayed the same this long.
  static constexpr Clock::duration settleTime = std::chrono::milliseconds(200);

  // Follows `path` from its present version on: stamp it before reading it,
  // so that a change made while it is read is noticed. A file that is not a
  // regular one then (a pipe, a device) has no versions to follow: the
  // watch never reports a change of it.
  explicit FileWatch(std::string path, Following following = Following::notified);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // How this watch learns of changes.
  Following following() const { return notices_ < 0 ? Following::polled : Following::notified; }

  // True once for each new version of the file that differs from the version
  // last taken: notified, when a writer has closed it or it was replaced;
  // polled, when it has stayed unchanged for settleTime. That version is
  // then taken, so the next change is reported again whatever becomes of
  // this one.
  bool changed(Clock::time_point now = Clock::now());

  // What a wait for keys must wake for, so that `changed` learns of a change
  // in time: the notices' descriptor when it has something to read, or,
  // polled, a look every lookInterval; a file not followed needs neither.
  struct Wake {
    int descriptor = -1;
    bool looksDue = false;
  };
  Wake wake() const;

 private:
  bool notifiedChange();
  bool polledChange(Clock::time_point now);
  void watchFile();

  std::string path_;
  FileStamp taken_;
  int notices_ = -1;      // the inotify descriptor, or -1 when polling
  int folderWatch_ = -1;  // the file's folder: files renamed over it, written anew
  bool followed_;
  std::optional<FileStamp> seen_;  // polled: a version that differs from the one taken
  Clock::time_point seenSince_{};
  std::optional<Clock::time_point> lastLook_;
};

}  // namespace platform
