#pragma once
// How a program ends on a signal. Every signal that ends a program by
// default and can be caught (SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1,
// SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, the real-time signals, ...)
// ends it at once, whatever it is doing (reading an endless pipe included),
// with the status the signal gives (a shell shows 128 + its number), after
// undoing what is half-written: the temporary file of a file writer is
// removed and a printer file is cut back to its size before the job in
// progress. A signal that the program was started with ignored (nohup)
// stays ignored, and one that already has a handler in the process (a
// sanitizer's) keeps it.
//
// SIGPIPE is ignored, so that a write to a pipe whose reader has gone (a
// closed standard error, a printer pipe) fails instead of ending the
// program; SIGXFSZ is ignored, so that a write beyond the file-size limit
// fails as a full disk does.

#include <signal.h>

namespace platform {

void endOnSignals();

// The signals that endOnSignals handles when their action is the default.
sigset_t endingSignals();

}  // namespace platform
