#pragma once
// The failure report: a line end, the message, where it arose and another
// line end, on the screen and on standard error.

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/failure.h"

namespace platform {

// The report's text: the message in `language`, " in " and where it arose.
std::string failureReport(const Failure& failure, Language language);

// Writes `line` and a line end on standard error, as one write where it
// can. A standard error that cannot be written (a pipe whose reader has
// gone, a full disk) changes nothing: the program goes on as it would.
void writeErrorLine(std::string_view line);

// Writes the report in the console's language and returns the exit status:
// 0 for the Esc stop, 1 for every failure.
int reportFailure(Console& console, const Failure& failure);

// The signature of every program: the console and the command tail.
using Program = int (*)(Console& console, std::string_view commandTail);

}  // namespace platform
