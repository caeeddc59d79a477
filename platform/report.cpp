/*
 * Builds a failure's text from the message for its kind and the place where it arose.
 * reportFailure writes that text after a blank line, both on the screen and on the error stream,
 * and returns 0 only for a stop.
 */
#include "platform/report.h"

#include <string>

namespace platform {

std::string failureReport(const Failure& failure, Language language) {
  std::string text(failureMessage(failure.kind(), language));
  if (!failure.where().empty()) text += " in " + failure.where();
  return text;
}

int reportFailure(Console& console, const Failure& failure) {
  const std::string text = failureReport(failure, console.language());
  console.writeLine();
  console.writeLine(text);
  console.errors().writeLine(text);
  return failure.kind() == FailureKind::stop ? 0 : 1;
}

}  // namespace platform
