#pragma once
// Standard error taken into a file while one lives: whatever the code under
// test writes on file descriptor 2, its own lines or a library's reports.

#include <cstdio>
#include <string>

namespace support {

class CapturedStandardError {
 public:
  CapturedStandardError();
  ~CapturedStandardError();
  CapturedStandardError(const CapturedStandardError&) = delete;
  CapturedStandardError& operator=(const CapturedStandardError&) = delete;

  // What was written since the capture began.
  std::string text() const;

 private:
  int saved_;
  std::FILE* file_;
};

}  // namespace support
