#pragma once
// How a program ends on a signal. SIGTERM, SIGINT and SIGHUP end it at once,
// whatever it is doing (reading an endless pipe included), with the status
// the signal gives (a shell shows 128 + its number), after undoing what is
// half-written: the temporary file of a TextFileWriter is removed and a
// printer file is cut back to its size before the job in progress. SIGXFSZ
// is ignored, so that a write beyond the file-size limit fails as a full
// disk does instead of ending the program. A signal that the program was
// started with ignored (nohup) stays ignored.

namespace platform {

void endOnSignals();

}  // namespace platform
