#pragma once
// The first parallel printer port: raw bytes, nothing inserted or translated.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace platform {

class PrinterPort {
 public:
  // Appends to the device or file at `path`, opened at the first write.
  explicit PrinterPort(std::string path);
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // /dev/lp0 when that device exists and is writable, else LPT1.PRN in the
  // current directory.
  static std::string standardPath();

  // False when the bytes could not be written (no printer, disk full, ...).
  bool write(std::span<const std::uint8_t> bytes);

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace platform
