/*
 * Writes lines to standard error with raw write calls. A call interrupted by a signal is retried
 * and a partial write continues with the rest; any other error or zero-byte write drops the rest
 * silently. standardError hands out one shared instance.
 */
#include "platform/error_stream.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

namespace {

class StandardError : public ErrorStream {
 public:
  void writeLine(std::string_view line) override { writeErrorLine(line); }
};

}  // namespace

void writeErrorLine(std::string_view line) {
  const std::string text = std::string(line) + '\n';
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

ErrorStream& standardError() {
  static StandardError stream;
  return stream;
}

}  // namespace platform
