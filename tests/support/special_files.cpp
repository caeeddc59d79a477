/*
 * Creates and recognises the non-regular files the tests put at output paths: a character device
 * with device number 1,7, a FIFO, a Unix-domain socket and a folder. Both functions report any
 * failure as false instead of throwing. isSpecialFile uses lstat, so a symbolic link at the path
 * is judged as a link, not as its target.
 */
#include "tests/support/special_files.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace support {

namespace {

bool makeSocket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  // sun_path is a fixed array that must also hold the terminating NUL. A path of that length or
  // longer is refused rather than cut short.
  if (name.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (socket < 0) return false;
  // Binding is what creates the socket file. Closing the descriptor afterwards leaves that file in
  // place.
  const bool bound =
      ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(socket);
  return bound;
}

}  // namespace

bool makeSpecialFile(SpecialKind kind, const std::filesystem::path& path) {
  switch (kind) {
    case SpecialKind::device:
      // isSpecialFile checks this same device number 1,7. Where mknod is refused, false is
      // returned.
      return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    case SpecialKind::fifo:
      return ::mkfifo(path.c_str(), 0666) == 0;
    case SpecialKind::socket:
      return makeSocket(path);
    case SpecialKind::folder:
      return ::mkdir(path.c_str(), 0777) == 0;
  }
  // Reached only for a value outside the four enumerators.
  return false;
}

bool isSpecialFile(SpecialKind kind, const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  switch (kind) {
    case SpecialKind::device:
      // The device number must match too, so a different character device does not count.
      return S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 7);
    case SpecialKind::fifo:
      return S_ISFIFO(status.st_mode);
    case SpecialKind::socket:
      return S_ISSOCK(status.st_mode);
    case SpecialKind::folder:
      return S_ISDIR(status.st_mode);
  }
  return false;
}

}  // namespace support
