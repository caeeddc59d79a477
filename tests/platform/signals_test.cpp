#include "platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/detail/unfinished.h"
#include "platform/failure.h"
#include "platform/filewriter.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh folder; the children it starts end by a signal
// as the programs do, which is what the tests look at.
class SignalTest : public testing::Test {
 protected:
  std::string path(std::string_view name) const { return scratch_.file(name); }
  void write(std::string_view name, std::string_view content) const {
    scratch_.write(name, content);
  }
  std::string contentOf(std::string_view name) const { return support::contentOf(path(name)); }
  std::set<std::string> entries() const { return scratch_.entries(); }

  // The status of a child that has called endOnSignals and then runs
  // `action`; it leaves no core file.
  template <typename Action>
  static int programEndedBy(Action&& action) {
    return support::statusOfChild([&] {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      endOnSignals();
      action();
      return 0;
    });
  }

 private:
  const support::ScratchFolder scratch_{"signal-test"};
};

// Every signal that ends a program by default and can be caught, but the
// fault signals that the sanitizers of the test build handle themselves
// (SIGSEGV, SIGBUS, SIGFPE).
const std::vector<int> endingSignals{SIGTERM, SIGINT,  SIGHUP,    SIGQUIT,      SIGUSR1,
                                     SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,      SIGXCPU,
                                     SIGIO,   SIGPWR,  SIGSTKFLT, SIGSYS,       SIGTRAP,
                                     SIGABRT, SIGILL,  SIGRTMIN,  SIGRTMIN + 1, SIGRTMAX};

// The new file has no name while it is written, and a program ended
// meanwhile, even by SIGKILL, leaves the folder as it was.
TEST_F(SignalTest, AWriteCutShortLeavesTheOldFileAndNothingElse) {
  std::vector<int> signals = endingSignals;
  signals.push_back(SIGKILL);
  for (const int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    write("config.dat", "old\r\n");
    const int status = programEndedBy([&] {
      TextFileWriter writer(path("config.dat"));
      for (int line = 0; line < 1000; ++line) writer.writeLine(std::string(100, 'x'));
      std::raise(signal);
    });
    EXPECT_TRUE(support::endedBySignal(status, signal)) << "status " << status;
    EXPECT_EQ(contentOf("config.dat"), "old\r\n");
    EXPECT_EQ(entries(), (std::set<std::string>{"config.dat"}));
  }
}

// Where the file system has no unnamed files, the new file has a name of its
// own from the start, which the signal removes.
TEST_F(SignalTest, ASignalRemovesATemporaryFileThatHasAName) {
  for (const int signal : endingSignals) {
    SCOPED_TRACE(strsignal(signal));
    write("config.dat", "old\r\n");
    const int status = programEndedBy([&] {
      write("config.dat.a1b2c3", "new\r\n");
      detail::noteTemporaryName(path("config.dat.a1b2c3"));
      std::raise(signal);
    });
    EXPECT_TRUE(support::endedBySignal(status, signal)) << "status " << status;
    EXPECT_EQ(entries(), (std::set<std::string>{"config.dat"}));
  }
}

TEST_F(SignalTest, ASignalDuringAPrintJobCutsThePrinterFileBack) {
  const std::vector<std::uint8_t> band(5000, 0x55);
  for (const int signal : endingSignals) {
    SCOPED_TRACE(strsignal(signal));
    write("LPT1.PRN", "earlier job");
    const int status = programEndedBy([&] {
      PrinterPort printer(path("LPT1.PRN"));
      printer.startJob();
      printer.write(band);
      printer.write(band);
      std::raise(signal);
    });
    EXPECT_TRUE(support::endedBySignal(status, signal)) << "status " << status;
    EXPECT_EQ(contentOf("LPT1.PRN"), "earlier job");
  }
}

TEST_F(SignalTest, AFinishedPrintJobStays) {
  write("LPT1.PRN", "earlier job");
  const int status = programEndedBy([&] {
    PrinterPort printer(path("LPT1.PRN"));
    printer.startJob();
    printer.write(std::vector<std::uint8_t>(5000, 0x55));
    printer.endJob();
    std::raise(SIGTERM);
  });
  EXPECT_TRUE(support::endedBySignal(status, SIGTERM)) << "status " << status;
  EXPECT_EQ(contentOf("LPT1.PRN"), "earlier job" + std::string(5000, 0x55));
}

// A standard error or a printer pipe whose reader has gone fails the write;
// the program goes on (without endOnSignals, SIGPIPE would end it).
TEST_F(SignalTest, APipeWithoutAReaderFailsTheWriteInsteadOfEndingTheProgram) {
  ASSERT_EQ(::mkfifo(path("LPT1.PRN").c_str(), 0666), 0);
  const int status = programEndedBy([&] {
    int ends[2];
    if (::pipe(ends) != 0) ::_exit(2);
    ::close(ends[0]);
    ::dup2(ends[1], STDERR_FILENO);
    writeErrorLine("saved lobedeck-001.png");
    writeErrorLine("deck.nec: Input past end of file in readCardFile");
    const int reader = ::open(path("LPT1.PRN").c_str(), O_RDONLY | O_NONBLOCK);
    PrinterPort printer(path("LPT1.PRN"));
    if (!printer.write(std::vector<std::uint8_t>(10, 1))) ::_exit(3);
    ::close(reader);
    if (printer.write(std::vector<std::uint8_t>(10, 1))) ::_exit(4);
    ::_exit(0);
  });
  EXPECT_TRUE(support::exitedWith(status, 0)) << "status " << status;
}

// Without endOnSignals the kernel's SIGXFSZ would end the program; here the
// write fails and is reported, and the old files stay as they were.
TEST_F(SignalTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
  write("config.dat", "old\r\n");
  write("LPT1.PRN", "earlier job");
  const int status = programEndedBy([&] {
    const rlimit none{0, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &none);
    PrinterPort printer(path("LPT1.PRN"));
    printer.startJob();
    if (printer.write(std::vector<std::uint8_t>(10, 1))) ::_exit(2);
    try {
      TextFileWriter writer(path("config.dat"));
      writer.writeLine("new");
      writer.commit();
    } catch (const Failure& failure) {
      ::_exit(failure.kind() == FailureKind::diskFull ? 0 : 3);
    }
    ::_exit(4);
  });
  EXPECT_TRUE(support::exitedWith(status, 0)) << "status " << status;
  EXPECT_EQ(contentOf("config.dat"), "old\r\n");
  EXPECT_EQ(contentOf("LPT1.PRN"), "earlier job");
  EXPECT_EQ(entries(), (std::set<std::string>{"config.dat", "LPT1.PRN"}));
}

}  // namespace
}  // namespace platform
