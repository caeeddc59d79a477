#pragma once
// Where a program writes its lines for standard error (the failure report,
// a note that a file was made): the console carries the stream, standard
// error itself unless whoever made the console keeps the lines instead, as
// the tests do.

#include <string_view>

namespace platform {

class ErrorStream {
 public:
  virtual ~ErrorStream() = default;
  // Writes `line` and a line end.
  virtual void writeLine(std::string_view line) = 0;
};

// Writes `line` and a line end on standard error, as one write where it
// can. A standard error that cannot be written (a pipe whose reader has
// gone, a full disk) changes nothing: the program goes on as it would.
void writeErrorLine(std::string_view line);

// Standard error, written as writeErrorLine does.
ErrorStream& standardError();

}  // namespace platform
