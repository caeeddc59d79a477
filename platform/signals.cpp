#include "platform/signals.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/detail/unfinished.h"

namespace platform {

namespace {

// Written by the program, read by the handler: each flag is set only after
// its data are complete and cleared before they change.
char temporaryName[PATH_MAX];
volatile sig_atomic_t hasTemporaryName = 0;
int printerDescriptor = -1;
off_t printerSizeBefore = 0;
volatile sig_atomic_t hasPrinterJob = 0;

// The signals whose default action ends the program, but SIGKILL and SIGSTOP,
// which no program can catch, and SIGPIPE and SIGXFSZ, which fail a write
// instead; then the real-time signals, SIGRTMIN to SIGRTMAX.
constexpr std::array standardEndingSignals{
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSYS};

template <typename Act>
void forEachEndingSignal(Act&& act) {
  for (const int signal : standardEndingSignals) act(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) act(signal);
}

// Only async-signal-safe calls: the signal then ends the program as it
// would have without a handler.
void undoAndEnd(int signal) {
  if (hasPrinterJob && ::ftruncate(printerDescriptor, printerSizeBefore) != 0) {
    // Nothing more can be done on the way out.
  }
  if (hasTemporaryName) ::unlink(temporaryName);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  forEachEndingSignal([&](int signal) { sigaddset(&set, signal); });
  return set;
}

void endOnSignals() {
  struct sigaction action {};
  action.sa_handler = undoAndEnd;
  // One undo at a time: the other ending signals wait until the first has acted.
  action.sa_mask = endingSignals();
  forEachEndingSignal([&](int signal) {
    struct sigaction inherited {};
    ::sigaction(signal, nullptr, &inherited);
    // A signal ignored from the start stays ignored (nohup, a script's
    // background jobs); a handler of the process's own stays in place.
    if (inherited.sa_handler == SIG_DFL) ::sigaction(signal, &action, nullptr);
  });
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

namespace detail {

void noteTemporaryName(std::string_view name) {
  hasTemporaryName = 0;
  // A longer name cannot be created either.
  if (name.size() >= sizeof temporaryName) return;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::copy(name.begin(), name.end(), temporaryName);
  temporaryName[name.size()] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  hasTemporaryName = 1;
}

void forgetTemporaryName() {
  hasTemporaryName = 0;
}

void notePrinterJob(int descriptor, off_t sizeBefore) {
  hasPrinterJob = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  printerDescriptor = descriptor;
  printerSizeBefore = sizeBefore;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  hasPrinterJob = 1;
}

void forgetPrinterJob() {
  hasPrinterJob = 0;
}

HeldSignals::HeldSignals() {
  const sigset_t held = endingSignals();
  ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

HeldSignals::~HeldSignals() {
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace detail

}  // namespace platform
