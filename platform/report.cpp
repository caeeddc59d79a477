#include "platform/report.h"

#include <iostream>
#include <string>

namespace platform {

int reportFailure(Console& console, const Failure& failure) {
  std::string text(failureMessage(failure.kind(), console.language()));
  if (!failure.where().empty()) text += " in " + failure.where();
  console.writeLine();
  console.writeLine(text);
  std::cerr << text << '\n' << std::flush;
  return failure.kind() == FailureKind::stop ? 0 : 1;
}

}  // namespace platform
