#include "platform/printer.h"

#include <unistd.h>

#include <utility>

namespace platform {

PrinterPort::PrinterPort(std::string path) : path_(std::move(path)) {}

PrinterPort::~PrinterPort() {
  if (file_) std::fclose(file_);
}

std::string PrinterPort::standardPath() {
  const char* device = "/dev/lp0";
  return access(device, W_OK) == 0 ? device : "LPT1.PRN";
}

bool PrinterPort::write(std::span<const std::uint8_t> bytes) {
  if (!file_) file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  if (std::fflush(file_) == 0 && written) return true;
  // A refused write leaves the port closed, so the next one tries afresh.
  std::fclose(file_);
  file_ = nullptr;
  return false;
}

}  // namespace platform
