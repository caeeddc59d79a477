#include "platform/filewatch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <utility>

namespace platform {

namespace {

// What counts in the file's folder: a file of its name closed after writing
// or renamed there. The file itself (perhaps at the end of a link, in
// another folder) counts when it is closed after writing. Something made
// under the name counts at once when it is no regular file (a FIFO, a
// device or a folder, or a link to one), which no writer ever closes; a new
// regular file waits for its writer.
constexpr std::uint32_t folderEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
constexpr std::uint32_t fileEvents = IN_CLOSE_WRITE;
constexpr std::uint32_t madeEvents = IN_CREATE;

// The system's notices: inotify. WebAssembly's C library declares it without
// having it; there every watch polls, and the page wakes the program when it
// writes the file anew.
#ifdef __EMSCRIPTEN__
int openNotices() {
  return -1;
}
int addWatch(int /*notices*/, const char* /*path*/, std::uint32_t /*events*/) {
  return -1;
}
#else
int openNotices() {
  return inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}
int addWatch(int notices, const char* path, std::uint32_t events) {
  return inotify_add_watch(notices, path, events);
}
#endif

}  // namespace

FileStamp stampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return FileStamp{
      true,           S_ISREG(status.st_mode),
      status.st_dev,  status.st_ino,
      status.st_size, std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

FileWatch::FileWatch(std::string path, Following following)
    : path_(std::move(path)), taken_(stampOf(path_)), followed_(taken_.regular) {
  if (!followed_ || following == Following::polled) return;
  notices_ = openNotices();
  if (notices_ < 0) return;
  std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (folder.empty()) folder = ".";
  folderWatch_ = addWatch(notices_, folder.c_str(), folderEvents | madeEvents | IN_ONLYDIR);
  if (folderWatch_ < 0) {
    close(notices_);
    notices_ = -1;
    return;
  }
  watchFile();
}

FileWatch::~FileWatch() {
  if (notices_ >= 0) close(notices_);
}

// The file at the path now; a new file under the name needs a watch again.
// Without a file there is nothing to watch until one is written.
void FileWatch::watchFile() {
  addWatch(notices_, path_.c_str(), fileEvents);
}

bool FileWatch::changed(Clock::time_point now) {
  if (!followed_) return false;
  if (notices_ >= 0) return notifiedChange();
  if (lastLook_ && now - *lastLook_ < lookInterval) return false;
  lastLook_ = now;
  return polledChange(now);
}

FileWatch::Wake FileWatch::wake() const {
  if (!followed_) return {};
  if (notices_ >= 0) return {.descriptor = notices_};
  return {.looksDue = true};
}

// Reads the notices that came since the last look, without waiting.
bool FileWatch::notifiedChange() {
  const std::string name = std::filesystem::path(path_).filename();
  bool written = false;
  bool made = false;
  alignas(inotify_event) std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t length = read(notices_, buffer.data(), buffer.size());
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      inotify_event event{};
      std::memcpy(&event, buffer.data() + at, sizeof event);
      const char* eventName = buffer.data() + at + sizeof event;
      const bool inFolder = event.wd == folderWatch_;
      if (!inFolder || (event.len > 0 && name == eventName)) {
        written = written || (event.mask & (folderEvents | fileEvents)) != 0;
        made = made || (inFolder && (event.mask & madeEvents) != 0);
      }
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
  if (!written && !made) return false;
  watchFile();
  // A writer that closed the file without changing it brings nothing new.
  const FileStamp stamp = stampOf(path_);
  if (stamp == taken_) return false;
  if (!written && (!stamp.exists || stamp.regular)) return false;
  taken_ = stamp;
  return true;
}

bool FileWatch::polledChange(Clock::time_point now) {
  const FileStamp stamp = stampOf(path_);
  if (stamp == taken_) {
    seen_.reset();
    return false;
  }
  if (!seen_ || stamp != *seen_) {
    seen_ = stamp;
    seenSince_ = now;
    return false;
  }
  if (now - seenSince_ < settleTime) return false;
  taken_ = *seen_;
  seen_.reset();
  return true;
}

}  // namespace platform
