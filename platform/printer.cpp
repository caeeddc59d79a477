#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/detail/unfinished.h"
#include "platform/waits.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long a printer may take no byte before the copy fails.
constexpr std::chrono::seconds printerPatience{10};

}  // namespace

PrinterPort::PrinterPort(std::optional<std::string> file)
    : PrinterPort(file ? Kind::file : Kind::nowhere, file.value_or("")) {}

PrinterPort::PrinterPort(Kind kind, std::string path) : kind_(kind), path_(std::move(path)) {}

PrinterPort::~PrinterPort() {
  endJob();
  close();
}

PrinterPort PrinterPort::device(std::string path) {
  return PrinterPort(Kind::device, std::move(path));
}

PrinterPort PrinterPort::standard() {
  const char* device = "/dev/lp0";
  if (::access(device, W_OK) == 0) return PrinterPort::device(device);
  return PrinterPort(std::string("LPT1.PRN"));
}

// Without waiting: a FIFO that nobody reads is refused at once (ENXIO), a
// device is opened whether or not the printer is ready. What is not wanted
// is not opened at all, and what was opened is looked at again, since
// another file may have taken the name meanwhile.
bool PrinterPort::open() {
  if (descriptor_ >= 0) return true;
  struct stat status {};
  if (::stat(path_.c_str(), &status) == 0 && !takes(status)) return false;
  const int creation = kind_ == Kind::file ? O_APPEND | O_CREAT : 0;
  descriptor_ =
      ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | creation, 0666);
  if (descriptor_ < 0) return false;
  if (::fstat(descriptor_, &status) != 0 || !takes(status)) {
    close();
    return false;
  }
  return true;
}

// A printer file may be a regular file or a FIFO that a program reads.
bool PrinterPort::takes(const struct stat& status) const {
  if (kind_ == Kind::device) return S_ISCHR(status.st_mode);
  return S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode);
}

void PrinterPort::close() {
  if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

// A device or a FIFO has no size to go back to.
void PrinterPort::startJob() {
  endJob();
  struct stat status {};
  if (kind_ == Kind::nowhere || !open() || ::fstat(descriptor_, &status) != 0 ||
      !S_ISREG(status.st_mode)) {
    return;
  }
  sizeBeforeJob_ = status.st_size;
  detail::notePrinterJob(descriptor_, status.st_size);
}

void PrinterPort::endJob() {
  detail::forgetPrinterJob();
  sizeBeforeJob_.reset();
}

// A refused write leaves the port closed, so that the next one tries afresh.
void PrinterPort::abandonJob() {
  if (sizeBeforeJob_ && ::ftruncate(descriptor_, *sizeBeforeJob_) != 0) {
    // Nothing more can be done: the job is reported as failed either way.
  }
  endJob();
  close();
}

bool PrinterPort::write(std::span<const std::uint8_t> bytes) {
  if (kind_ == Kind::nowhere) return true;
  if (!open()) return false;
  try {
    const KeysCutShortWaits keysCutShort;
    if (writeAll(bytes)) return true;
  } catch (const WaitCutShort&) {
    // The key that cut the copy short is the program's next key.
  } catch (...) {
    abandonJob();
    throw;
  }
  abandonJob();
  return false;
}

// Unbuffered, so that nothing of a failed job reaches the file after it has
// been cut back.
bool PrinterPort::writeAll(std::span<const std::uint8_t> bytes) {
  Clock::time_point lastProgress = Clock::now();
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
      lastProgress = Clock::now();
      serveFrontEndInTime();  // a slow printer takes a little at a time
    } else if (written < 0 && errno == EAGAIN && Clock::now() - lastProgress < printerPatience) {
      awaitRoom();
    } else if (written == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

// A pipe says when it has room again. A device that cannot say so (the
// parallel port's driver) claims room at once; a short pause then keeps the
// retries from spinning.
void PrinterPort::awaitRoom() {
  const Clock::time_point start = Clock::now();
  if (awaitDescriptor(descriptor_, POLLOUT, timeBetweenServices) &&
      Clock::now() - start < std::chrono::milliseconds(1)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace platform
