#pragma once
// What a signal must undo before the program ends (see signals.h). The file
// writers note here what they leave half-done while they work; the signal
// handler reads it, so it is kept in plain memory that needs no allocation.

#include <signal.h>
#include <sys/types.h>

#include <string_view>

namespace platform::detail {

// A file name that exists only until the writer renames or removes it.
void noteTemporaryName(std::string_view name);
void forgetTemporaryName();

// A printer file (its descriptor) and its size before the job being written.
void notePrinterJob(int descriptor, off_t sizeBefore);
void forgetPrinterJob();

// While one lives, the ending signals wait (in this thread): a file made and
// noted under it is never left unnoted, and a file rewritten in place under
// it is never left half-written.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace platform::detail
