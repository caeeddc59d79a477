#pragma once
// The first parallel printer port: raw bytes, nothing inserted or translated.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

class PrinterPort {
 public:
  // The printer file `file`, appended to, made when it does not exist; or,
  // without one, no printer at all: the bytes go nowhere and every write
  // succeeds. A FIFO there is a program that takes the bytes (a spooler);
  // anything else that is not a regular file (a device, a socket, a folder)
  // is never opened, and every write to it fails.
  explicit PrinterPort(std::optional<std::string> file = std::nullopt);
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // The printer device at `path`, a character device.
  static PrinterPort device(std::string path);

  // The device /dev/lp0 when it exists and can be written, else the
  // printer file LPT1.PRN in the current directory.
  static PrinterPort standard();

  // A job is what is written from startJob to endJob (one copy of a screen).
  // When a write of a job fails, or a signal ends the program during one, a
  // printer file is cut back to its size before the job: it holds whole
  // jobs only.
  void startJob();
  void endJob();

  // False when the bytes could not be written (no printer, a FIFO that
  // nobody reads, a full disk, ...). Neither opening the port nor writing
  // to it ever blocks: a printer that takes its bytes slowly is waited for
  // with the front end served, and a key cuts the wait short, failing the
  // write; one that takes nothing for printerPatience fails it too.
  bool write(std::span<const std::uint8_t> bytes);

 private:
  enum class Kind { nowhere, file, device };
  PrinterPort(Kind kind, std::string path);

  bool open();
  bool takes(const struct stat& status) const;  // what the port may open
  void close();
  bool writeAll(std::span<const std::uint8_t> bytes);
  void awaitRoom();
  void abandonJob();

  Kind kind_;
  std::string path_;
  int descriptor_ = -1;
  std::optional<off_t> sizeBeforeJob_;  // of a file, while a job is written
};

}  // namespace platform
