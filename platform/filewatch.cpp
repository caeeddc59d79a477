#include "platform/filewatch.h"

#include <sys/stat.h>

#include <utility>

namespace platform {

FileStamp stampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return FileStamp{true, status.st_dev, status.st_ino, status.st_size,
                   std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

FileWatch::FileWatch(std::string path) : path_(std::move(path)), taken_(stampOf(path_)) {}

bool FileWatch::changed(Clock::time_point now) {
  if (lastLook_ && now - *lastLook_ < lookInterval) return false;
  lastLook_ = now;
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
