/*
 * Redirects file descriptor 2 into an anonymous temporary file while the object lives, keeping a
 * duplicate of the original to put back in the destructor. text reads everything written so far
 * without moving the file's offset.
 */
#include "tests/support/standard_error.h"

#include <unistd.h>

#include <stdexcept>

namespace support {

CapturedStandardError::CapturedStandardError()
    : saved_(::dup(STDERR_FILENO)), file_(std::tmpfile()) {
  if (saved_ < 0 || file_ == nullptr) throw std::runtime_error("cannot capture standard error");
  // The flush sends output still buffered in stderr to the old destination before descriptor 2 is
  // replaced.
  std::fflush(stderr);
  ::dup2(::fileno(file_), STDERR_FILENO);
}

CapturedStandardError::~CapturedStandardError() {
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  std::fclose(file_);
}

std::string CapturedStandardError::text() const {
  std::fflush(stderr);
  std::string text;
  char buffer[4096];
  // pread from offset text.size() reads from the start onward and leaves the shared offset where
  // further writes go.
  for (ssize_t got; (got = ::pread(::fileno(file_), buffer, sizeof buffer,
                                   static_cast<off_t>(text.size()))) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace support
