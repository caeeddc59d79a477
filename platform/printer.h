#pragma once
// The first parallel printer port: raw bytes, nothing inserted or translated.

#include <sys/types.h>

#include <cstdint>
#include <optional>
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

  // A job is what is written from startJob to endJob (one copy of a screen).
  // When a write of a job fails, or a signal ends the program during one, a
  // printer file is cut back to its size before the job: it holds whole
  // jobs only.
  void startJob();
  void endJob();

  // False when the bytes could not be written (no printer, disk full, ...).
  bool write(std::span<const std::uint8_t> bytes);

 private:
  bool open();
  void close();

  std::string path_;
  int descriptor_ = -1;
  std::optional<off_t> sizeBeforeJob_;  // of a file, while a job is written
};

}  // namespace platform
