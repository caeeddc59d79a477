#pragma once
// The failure report: a line end, the message, where it arose and another
// line end, on the screen and on the console's error stream (standard
// error).

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/error_stream.h"
#include "platform/failure.h"

namespace platform {

// The report's text: the message in `language`, " in " and where it arose.
std::string failureReport(const Failure& failure, Language language);

// Writes the report in the console's language, on the screen and on the
// console's error stream, and returns the exit status:
// 0 for the Esc stop, 1 for every failure.
int reportFailure(Console& console, const Failure& failure);

// The signature of every program: the console and the command tail.
using Program = int (*)(Console& console, std::string_view commandTail);

}  // namespace platform
