/*
 * Gives each failure kind its English or Italian message by searching a table, and keeps for each
 * thread a chain of the Routine objects alive in it, so that a Failure made without a place takes
 * the name of the innermost one. A Routine's constructor puts it at the head of the chain and its
 * destructor restores the one before, so Routines must end in the reverse order of their making,
 * as locals of nested calls do.
 */
#include "platform/failure.h"

#include <array>
#include <utility>

namespace platform {

namespace {

struct Messages {
  FailureKind kind;
  std::string_view english;
  std::string_view italian;
};

constexpr std::array messages{
    Messages{FailureKind::fileNotFound, "File not found", "File non trovato"},
    Messages{FailureKind::badFileName, "Bad file name or number", "Nome o numero di file errato"},
    Messages{FailureKind::inputPastEnd, "Input past end of file", "Input oltre la fine del file"},
    Messages{FailureKind::subscriptOutOfRange, "Subscript out of range", "Indice fuori limite"},
    Messages{FailureKind::divisionByZero, "Division by zero", "Divisione per zero"},
    Messages{FailureKind::overflow, "Overflow", "Overflow"},
    Messages{FailureKind::illegalFunctionCall, "Illegal function call",
             "Chiamata di funzione non lecita"},
    Messages{FailureKind::diskFull, "Disk full", "Disco pieno"},
    Messages{FailureKind::permissionDenied, "Permission denied", "Permesso negato"},
    Messages{FailureKind::geometryError, "Geometry data error", "Errore nei dati della geometria"},
    Messages{FailureKind::stop, "STOP", "STOP"},
};

// Per thread, so that each thread's chain is its own; null while no Routine is alive in the
// thread.
thread_local const Routine* innermost = nullptr;

}  // namespace

std::string_view failureMessage(FailureKind kind, Language language) {
  for (const Messages& m : messages) {
    if (m.kind == kind) return language == Language::italian ? m.italian : m.english;
  }
  return {};
}

Failure::Failure(FailureKind kind) : Failure(kind, Routine::current()) {}

Failure::Failure(FailureKind kind, std::string where) : kind_(kind), where_(std::move(where)) {}

Failure Failure::ofSystemError(FailureKind kind, int error) {
  Failure failure(kind);
  failure.systemError_ = error;
  return failure;
}

// The table's messages are string literals, so the view's data ends in a null character as what()
// requires.
const char* Failure::what() const noexcept {
  return failureMessage(kind_, Language::english).data();
}

Routine::Routine(const char* name) : name_(name), outer_(innermost) {
  innermost = this;
}

Routine::~Routine() {
  innermost = outer_;
}

const char* Routine::current() {
  return innermost ? innermost->name_ : "";
}

}  // namespace platform
