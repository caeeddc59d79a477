#pragma once
// Failures end a program: one exception type carries the kind of failure and
// the routine where it arose; the program's entry point turns it into the
// failure report.

#include <exception>
#include <string>
#include <string_view>

namespace platform {

enum class FailureKind {
  fileNotFound,
  badFileName,
  inputPastEnd,
  subscriptOutOfRange,
  divisionByZero,
  overflow,
  illegalFunctionCall,
  diskFull,
  permissionDenied,
  geometryError,  // a geometry card of a NEC deck from which no structure can be built
  stop,           // the Esc stop of the viewer programs: same report, exit status 0
};

enum class Language { english, italian };

// The message of a failure kind in a program's language.
std::string_view failureMessage(FailureKind kind, Language language);

class Failure : public std::exception {
 public:
  // `where` defaults to the innermost routine in force (see Routine).
  explicit Failure(FailureKind kind);
  Failure(FailureKind kind, std::string where);

  // A system call's failure of kind `kind`, which keeps the call's error
  // number for the messages that name it.
  static Failure ofSystemError(FailureKind kind, int error);

  FailureKind kind() const { return kind_; }
  const std::string& where() const { return where_; }
  int systemError() const { return systemError_; }  // an errno value, or 0
  const char* what() const noexcept override;

 private:
  FailureKind kind_;
  std::string where_;
  int systemError_ = 0;
};

// Names the routine that is running, for the "where" of a failure report.
// Declare one at the top of a routine: `const Routine routine{"readPattern"};`
class Routine {
 public:
  explicit Routine(const char* name);
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  // The innermost routine in force, or "" when none is.
  static const char* current();

 private:
  const char* name_;
  const Routine* outer_;
};

}  // namespace platform
