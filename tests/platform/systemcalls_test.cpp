// The file writer where a system call fails as it never does on this
// machine: a file system without unnamed files (a browser's, an older
// kernel's), whose writer falls back on a named temporary file; a rename or
// a link refused. Each time the writer ends as it should (the new file, or
// the failure's report), the old file keeps its content and mode unless it
// was replaced, and nothing is left beside it.

#include "platform/systemcalls.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/filewriter.h"
#include "platform/report.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

using support::contentOf;

// Whether this machine's file system gives unnamed files in `folder`.
bool unnamedFilesGiven(const std::string& folder) {
  const int descriptor = realSystemCalls.open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

int refuseUnnamedFiles(const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return realSystemCalls.open(path, flags, mode);
}

struct Refusal {
  std::string_view what;
  void (*refuse)(SystemCalls& calls);
  bool needsUnnamedFiles;   // the call refused is made only where there are some
  std::string_view report;  // in English; empty: the new file is written
  int error;
};

const Refusal refusals[] = {
    {"no unnamed files: a named temporary file takes the old file's place",
     [](SystemCalls& calls) { calls.open = refuseUnnamedFiles; }, false, "", 0},
    {"no unnamed files, and the rename refused",
     [](SystemCalls& calls) {
       calls.open = refuseUnnamedFiles;
       calls.rename = [](const char*, const char*) {
         errno = EACCES;
         return -1;
       };
     },
     false, "Permission denied in saveFile", EACCES},
    {"no unnamed files, and no named temporary file either",
     [](SystemCalls& calls) {
       calls.open = refuseUnnamedFiles;
       calls.mkostemp = [](char*, int) {
         errno = ENOSPC;
         return -1;
       };
     },
     false, "Disk full in saveFile", ENOSPC},
    {"the rename refused",
     [](SystemCalls& calls) {
       calls.rename = [](const char*, const char*) {
         errno = EPERM;
         return -1;
       };
     },
     false, "Permission denied in saveFile", EPERM},
    {"the link that names the unnamed file refused",
     [](SystemCalls& calls) {
       calls.linkat = [](int, const char*, int, const char*, int) {
         errno = EPERM;
         return -1;
       };
     },
     true, "Permission denied in saveFile", EPERM},
    {"the link that names the unnamed file failing on the disk",
     [](SystemCalls& calls) {
       calls.linkat = [](int, const char*, int, const char*, int) {
         errno = EIO;
         return -1;
       };
     },
     true, "Disk full in saveFile", EIO},
    {"the permissions refused",
     [](SystemCalls& calls) {
       calls.fchmod = [](int, mode_t) {
         errno = EPERM;
         return -1;
       };
     },
     false, "Permission denied in saveFile", EPERM},
    {"the disk failing at the sync",
     [](SystemCalls& calls) {
       calls.fsync = [](int) {
         errno = EIO;
         return -1;
       };
     },
     false, "Disk full in saveFile", EIO},
};

TEST(SystemCallsRefused, TheWriterEndsAsItShouldAndLeavesNothingBehind) {
  const support::ScratchFolder scratch{"systemcalls-test"};
  const std::string name = scratch.file("config.dat");
  const bool unnamed = unnamedFilesGiven(scratch.path().string());
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    if (refusal.needsUnnamedFiles && !unnamed) {
      std::cout << "skipped where this file system gives no unnamed files: " << refusal.what
                << '\n';
      continue;
    }
    scratch.write("config.dat", "old");
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    SystemCalls calls = realSystemCalls;
    refusal.refuse(calls);
    std::optional<Failure> failure;
    {
      const SystemCallsReplaced replaced(calls);
      const Routine routine{"saveFile"};
      try {
        FileWriter file(name);
        file.write("new");
        file.commit();
      } catch (const Failure& caught) {
        failure = caught;
      }
    }
    if (refusal.report.empty()) {
      EXPECT_FALSE(failure) << failureReport(*failure, Language::english);
      EXPECT_EQ(contentOf(name), "new");
    } else {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failureReport(*failure, Language::english), refusal.report);
      EXPECT_EQ(failure->systemError(), refusal.error);
      EXPECT_EQ(contentOf(name), "old");
    }
    struct stat status {};
    ASSERT_EQ(::stat(name.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(scratch.entries(), std::set<std::string>{"config.dat"});
  }
}

}  // namespace
}  // namespace platform
