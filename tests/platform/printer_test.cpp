#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/waits.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using support::contentOf;

// One copy of the plot screen.
constexpr std::size_t copyBytes = 89490;

class PrinterTest : public testing::Test {
 protected:
  fs::path path(std::string_view name) const { return folder_.path() / name; }
  std::set<std::string> entries() const { return folder_.entries(); }

 private:
  const support::ScratchFolder folder_{"printer-test"};
};

// A printer file holds whole jobs: a job that cannot be written to its end
// is taken out again, and the next one follows the last whole job.
TEST_F(PrinterTest, AFailedJobIsCutBackOutOfThePrinterFile) {
  const auto file = path("LPT1.PRN");
  std::ofstream(file, std::ios::binary) << "earlier job";
  const std::vector<std::uint8_t> band(2000, 0x55);
  PrinterPort printer(file.string());
  {
    const support::FileSizeLimit limit(4096);
    printer.startJob();
    EXPECT_TRUE(printer.write(band));
    EXPECT_TRUE(printer.write(band));
    EXPECT_FALSE(printer.write(band));  // the limit falls inside this band
    printer.endJob();
    EXPECT_EQ(contentOf(file), "earlier job");

    printer.startJob();
    EXPECT_TRUE(printer.write(band));
    printer.endJob();
  }
  EXPECT_EQ(contentOf(file), "earlier job" + std::string(2000, 0x55));
}

// A device node, a socket or a folder where the printer file should be,
// named or at the end of a link, is never opened: every write fails and it
// stays as it is.
TEST_F(PrinterTest, ASpecialFileAsThePrinterFileTakesNothingAndStays) {
  const std::vector<std::uint8_t> band(2000, 0x55);
  for (const support::SpecialFile& special : support::specialFiles) {
    if (special.kind == support::SpecialKind::fifo) continue;  // a spooler's; below
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(special.what) + (linked ? " at the end of a link" : ""));
      fs::remove_all(path("LPT1.PRN"));
      fs::remove_all(path("target"));
      const fs::path target = linked ? path("target") : path("LPT1.PRN");
      if (linked) fs::create_symlink("target", path("LPT1.PRN"));
      if (!support::makeSpecialFile(special.kind, target)) {
        std::cout << "cannot make " << special.what << " here: not tried\n";
        continue;
      }
      PrinterPort printer(path("LPT1.PRN").string());
      printer.startJob();
      EXPECT_FALSE(printer.write(band));
      EXPECT_FALSE(printer.write(band));
      printer.endJob();
      EXPECT_TRUE(support::isSpecialFile(special.kind, target));
      EXPECT_EQ(linked, fs::is_symlink(path("LPT1.PRN")));
    }
  }
}

TEST_F(PrinterTest, AFifoThatNobodyReadsIsNotReadyAtOnce) {
  ASSERT_TRUE(support::makeSpecialFile(support::SpecialKind::fifo, path("LPT1.PRN")));
  PrinterPort printer(path("LPT1.PRN").string());
  printer.startJob();
  EXPECT_FALSE(printer.write(std::vector<std::uint8_t>(copyBytes, 0x55)));
  printer.endJob();
  EXPECT_TRUE(support::isSpecialFile(support::SpecialKind::fifo, path("LPT1.PRN")));
  EXPECT_EQ(entries(), std::set<std::string>{"LPT1.PRN"});
}

// A program that reads the FIFO a little at a time, as a slow printer
// takes its bytes: it reads `wanted` bytes, or until it is told to stop.
class SlowReader {
 public:
  SlowReader(const fs::path& fifo, std::size_t wanted)
      : descriptor_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)), thread_([this, wanted] {
          std::vector<char> piece(4096);
          while (read_ < wanted && !stop_) {
            pollfd watched{descriptor_, POLLIN, 0};
            if (::poll(&watched, 1, 10) <= 0) continue;
            const ssize_t got = ::read(descriptor_, piece.data(), piece.size());
            if (got > 0) read_ += static_cast<std::size_t>(got);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
        }) {}
  ~SlowReader() {
    stop_ = true;
    finish();
    ::close(descriptor_);
  }
  SlowReader(const SlowReader&) = delete;
  SlowReader& operator=(const SlowReader&) = delete;

  // The bytes read, once the reader has what it wanted.
  std::size_t finish() {
    if (thread_.joinable()) thread_.join();
    return read_;
  }

 private:
  int descriptor_;
  std::atomic<std::size_t> read_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

TEST_F(PrinterTest, AFifoReadSlowlyGetsTheWholeCopyWhileTheFrontEndIsServed) {
  ASSERT_TRUE(support::makeSpecialFile(support::SpecialKind::fifo, path("LPT1.PRN")));
  SlowReader reader(path("LPT1.PRN"), copyBytes);
  int services = 0;
  const WaitService service([&] {
    ++services;
    return false;
  });
  PrinterPort printer(path("LPT1.PRN").string());
  printer.startJob();
  EXPECT_TRUE(printer.write(std::vector<std::uint8_t>(copyBytes, 0x55)));
  printer.endJob();
  EXPECT_EQ(reader.finish(), copyBytes);
  EXPECT_GT(services, 0);
}

// While the printer waits, a key cuts the copy short (the key is then the
// program's), and a closed window ends the program.
TEST_F(PrinterTest, AKeyOrAClosedWindowEndsAWaitForThePrinter) {
  ASSERT_TRUE(support::makeSpecialFile(support::SpecialKind::fifo, path("LPT1.PRN")));
  // Opened for reading, never read: the pipe fills and the printer waits.
  const int stalled = ::open(path("LPT1.PRN").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(stalled, 0);
  PrinterPort printer(path("LPT1.PRN").string());
  const std::vector<std::uint8_t> copy(copyBytes, 0x55);
  {
    const WaitService keyPressed([] { return true; });
    EXPECT_FALSE(printer.write(copy));
  }
  {
    const WaitService closed([]() -> bool { throw SessionEnded{}; });
    EXPECT_THROW(printer.write(copy), SessionEnded);
  }
  ::close(stalled);
}

TEST_F(PrinterTest, ADeviceTakesBytesAsADeviceAndNothingElse) {
  PrinterPort device = PrinterPort::device("/dev/null");
  EXPECT_TRUE(device.write(std::vector<std::uint8_t>(copyBytes, 0x55)));
  std::ofstream(path("plain.prn")) << "a file";
  PrinterPort notADevice = PrinterPort::device(path("plain.prn").string());
  EXPECT_FALSE(notADevice.write(std::vector<std::uint8_t>(10, 0x55)));
  EXPECT_EQ(contentOf(path("plain.prn")), "a file");
}

}  // namespace
}  // namespace platform
