/*
 * Holds the table of real system calls that the file writers go through, and a pointer to the
 * table in force, which systemCalls() returns. A SystemCallsReplaced copies the table it is given,
 * points the pointer at that copy, and puts back the table it displaced when it is destroyed.
 * Replacements therefore nest, and they must end in the reverse order of their making.
 */
#include "platform/systemcalls.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

namespace {

// Starts at the real table, so calls made before any replacement, or after all have ended, are the
// real ones.
const SystemCalls* callsInForce = &realSystemCalls;

}  // namespace

// Each call as the code would make it itself, so that a library loaded in
// front of the C library (LD_PRELOAD) still meets it.
const SystemCalls realSystemCalls{
    .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    .close = [](int descriptor) { return ::close(descriptor); },
    .mkostemp = [](char* pattern, int flags) { return ::mkostemp(pattern, flags); },
    .linkat = [](int fromFolder, const char* from, int toFolder, const char* to,
                 int flags) { return ::linkat(fromFolder, from, toFolder, to, flags); },
    .link = [](const char* from, const char* to) { return ::link(from, to); },
    .rename = [](const char* from, const char* to) { return ::rename(from, to); },
    .unlink = [](const char* path) { return ::unlink(path); },
    .fchmod = [](int descriptor, mode_t mode) { return ::fchmod(descriptor, mode); },
    .fsync = [](int descriptor) { return ::fsync(descriptor); },
    .ftruncate = [](int descriptor, off_t length) { return ::ftruncate(descriptor, length); },
    .pwrite = [](int descriptor, const void* bytes, size_t count,
                 off_t offset) { return ::pwrite(descriptor, bytes, count, offset); },
    .pread = [](int descriptor, void* bytes, size_t count,
                off_t offset) { return ::pread(descriptor, bytes, count, offset); },
    .fstat = [](int descriptor, struct stat* status) { return ::fstat(descriptor, status); },
    .lstat = [](const char* path, struct stat* status) { return ::lstat(path, status); },
    .stat = [](const char* path, struct stat* status) { return ::stat(path, status); },
    .faccessat = [](int folder, const char* path, int mode,
                    int flags) { return ::faccessat(folder, path, mode, flags); },
    .mkdir = [](const char* path, mode_t mode) { return ::mkdir(path, mode); },
    .rmdir = [](const char* path) { return ::rmdir(path); },
};

const SystemCalls& systemCalls() {
  return *callsInForce;
}

// The table is copied into calls_, so the table passed in need not outlive this object; outer_
// keeps the table that was in force until now.
SystemCallsReplaced::SystemCallsReplaced(const SystemCalls& calls)
    : calls_(calls), outer_(callsInForce) {
  callsInForce = &calls_;
}

SystemCallsReplaced::~SystemCallsReplaced() {
  // Puts back the next-outer replacement's table, or the real one, which is right only while the
  // replacements end innermost first.
  callsInForce = outer_;
}

}  // namespace platform
