// A library that the tests load into a program with LD_PRELOAD, to give its
// file writers a harder world than the test machine's:
//
//   SEAM_NO_UNNAMED_FILES=1  open(O_TMPFILE) fails with EOPNOTSUPP, as on a
//                            file system without unnamed files
//   SEAM_SLOW_WRITES_MS=N    each write to a regular file first sleeps N ms,
//                            so that a signal sent meanwhile lands during
//                            the write
//
// Built without the sanitizers, which want their own library first; a
// sanitized program takes it with ASAN_OPTIONS=verify_asan_link_order=0.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <ctime>

namespace {

bool unnamedFilesRefused() {
  const char* setting = std::getenv("SEAM_NO_UNNAMED_FILES");
  return setting != nullptr && setting[0] == '1';
}

bool refuses(int flags) {
  if ((flags & O_TMPFILE) != O_TMPFILE || !unnamedFilesRefused()) return false;
  errno = EOPNOTSUPP;
  return true;
}

void slowDown(int descriptor) {
  const char* setting = std::getenv("SEAM_SLOW_WRITES_MS");
  struct stat status {};
  if (setting == nullptr || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return;
  const long milliseconds = std::atol(setting);
  timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1'000'000};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// Every open takes a mode here, which is passed over where the flags need none.
mode_t modeOf(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

// The function `name` of the next library in line (libc, or a sanitizer's
// in front of it).
template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using OpenAt = int (*)(int, const char*, int, mode_t);
using Open = int (*)(const char*, int, mode_t);
using PlainWrite = ssize_t (*)(int, const void*, size_t);
using PositionedWrite = ssize_t (*)(int, const void*, size_t, off_t);

}  // namespace

// Each function asks for the next one under its own name.
#define SEAM_OPEN(name, Type, ...)              \
  va_list arguments;                            \
  va_start(arguments, flags);                   \
  const mode_t mode = modeOf(flags, arguments); \
  va_end(arguments);                            \
  if (refuses(flags)) return -1;                \
  static const auto opener = next<Type>(name);  \
  return opener(__VA_ARGS__, flags, mode)

extern "C" {

int open(const char* path, int flags, ...) {
  SEAM_OPEN("open", Open, path);
}

int open64(const char* path, int flags, ...) {
  SEAM_OPEN("open64", Open, path);
}

int openat(int folder, const char* path, int flags, ...) {
  SEAM_OPEN("openat", OpenAt, folder, path);
}

int openat64(int folder, const char* path, int flags, ...) {
  SEAM_OPEN("openat64", OpenAt, folder, path);
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
  slowDown(descriptor);
  static const auto writer = next<PlainWrite>("write");
  return writer(descriptor, bytes, count);
}

ssize_t pwrite(int descriptor, const void* bytes, size_t count, off_t offset) {
  slowDown(descriptor);
  static const auto writer = next<PositionedWrite>("pwrite");
  return writer(descriptor, bytes, count, offset);
}

ssize_t pwrite64(int descriptor, const void* bytes, size_t count, off_t offset) {
  slowDown(descriptor);
  static const auto writer = next<PositionedWrite>("pwrite64");
  return writer(descriptor, bytes, count, offset);
}

}  // extern "C"
