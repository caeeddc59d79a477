#pragma once
// The system calls through which files are written (filewriter.h): the
// real ones, unless a test puts others in their place for a while, to see
// what the writer does where a call fails as it never does on this machine
// (a file system without unnamed files, a refused rename or link).

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int descriptor);
  int (*mkostemp)(char* pattern, int flags);
  int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
  int (*link)(const char* from, const char* to);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*fchmod)(int descriptor, mode_t mode);
  int (*fsync)(int descriptor);
  int (*ftruncate)(int descriptor, off_t length);
  ssize_t (*pwrite)(int descriptor, const void* bytes, size_t count, off_t offset);
  ssize_t (*pread)(int descriptor, void* bytes, size_t count, off_t offset);
  int (*fstat)(int descriptor, struct stat* status);
  int (*lstat)(const char* path, struct stat* status);
  int (*stat)(const char* path, struct stat* status);
  int (*faccessat)(int folder, const char* path, int mode, int flags);
  int (*mkdir)(const char* path, mode_t mode);
  int (*rmdir)(const char* path);
};

// The real calls.
extern const SystemCalls realSystemCalls;

// The calls in force: the real ones, or those of the innermost
// SystemCallsReplaced.
const SystemCalls& systemCalls();

// While one lives, the writers make `calls` instead of the calls in force.
class SystemCallsReplaced {
 public:
  explicit SystemCallsReplaced(const SystemCalls& calls);
  ~SystemCallsReplaced();
  SystemCallsReplaced(const SystemCallsReplaced&) = delete;
  SystemCallsReplaced& operator=(const SystemCallsReplaced&) = delete;

 private:
  SystemCalls calls_;
  const SystemCalls* outer_;
};

}  // namespace platform
