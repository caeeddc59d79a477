#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/detail/unfinished.h"

namespace platform {

PrinterPort::PrinterPort(std::string path) : path_(std::move(path)) {}

PrinterPort::~PrinterPort() {
  endJob();
  close();
}

std::string PrinterPort::standardPath() {
  const char* device = "/dev/lp0";
  return access(device, W_OK) == 0 ? device : "LPT1.PRN";
}

bool PrinterPort::open() {
  if (descriptor_ < 0) {
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  }
  return descriptor_ >= 0;
}

void PrinterPort::close() {
  if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

// A device has no size to go back to.
void PrinterPort::startJob() {
  endJob();
  struct stat status {};
  if (!open() || ::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) return;
  sizeBeforeJob_ = status.st_size;
  detail::notePrinterJob(descriptor_, status.st_size);
}

void PrinterPort::endJob() {
  detail::forgetPrinterJob();
  sizeBeforeJob_.reset();
}

// Unbuffered, so that nothing of a failed job reaches the file after it has
// been cut back.
bool PrinterPort::write(std::span<const std::uint8_t> bytes) {
  if (!open()) return false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A refused write leaves the port closed, so the next one tries afresh.
      if (sizeBeforeJob_ && ::ftruncate(descriptor_, *sizeBeforeJob_) != 0) {
        // Nothing more can be done: the job is reported as failed either way.
      }
      endJob();
      close();
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace platform
