#include "platform/report.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

std::string failureReport(const Failure& failure, Language language) {
  std::string text(failureMessage(failure.kind(), language));
  if (!failure.where().empty()) text += " in " + failure.where();
  return text;
}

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

int reportFailure(Console& console, const Failure& failure) {
  const std::string text = failureReport(failure, console.language());
  console.writeLine();
  console.writeLine(text);
  writeErrorLine(text);
  return failure.kind() == FailureKind::stop ? 0 : 1;
}

}  // namespace platform
