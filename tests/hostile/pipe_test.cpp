// A pipe given as the file (`lobedeck <(cat listing.out)`) is read as it
// comes, and the programs that open it again (lobedeck's structure view, a
// deck separated by commas) read what was kept of it instead of waiting for
// ever on a pipe that has nothing more to give. Each test feeds a FIFO from
// a thread, as a shell does, and compares the screens with those of the same
// keys on an ordinary file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "lobedeck/lobedeck.h"
#include "tests/support/paths.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "wirelook-in/wirelook_in.h"

namespace hostile {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path examples = support::examplesFolder();

using support::contentOf;
using support::ProgramRun;

// A FIFO that a thread fills with `content` once a program opens it. Every
// wait is bounded: a program that stops reading fails its test and leaves
// the thread to give up.
class FedFifo {
 public:
  FedFifo(fs::path path, std::string content) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
    writer_ = std::thread([this, text = std::move(content)] { feed(text); });
  }
  ~FedFifo() { writer_.join(); }
  FedFifo(const FedFifo&) = delete;
  FedFifo& operator=(const FedFifo&) = delete;

 private:
  void feed(std::string_view text) const {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    int fifo = -1;
    while (fifo < 0 && std::chrono::steady_clock::now() < deadline) {
      fifo = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // none while no reader
      if (fifo < 0) std::this_thread::sleep_for(10ms);
    }
    while (fifo >= 0 && !text.empty() && std::chrono::steady_clock::now() < deadline) {
      pollfd room{fifo, POLLOUT, 0};
      if (::poll(&room, 1, 100) <= 0) continue;
      const ssize_t written = ::write(fifo, text.data(), text.size());
      if (written > 0) text.remove_prefix(static_cast<std::size_t>(written));
    }
    if (fifo >= 0) ::close(fifo);
  }

  fs::path path_;
  std::thread writer_;
};

void expectSameEnd(const ProgramRun& fromPipe, const ProgramRun& fromFile) {
  EXPECT_EQ(fromPipe.status(), fromFile.status());
  EXPECT_EQ(fromPipe.errors(), fromFile.errors());
  EXPECT_EQ(fromPipe.screen().mode, fromFile.screen().mode);
  EXPECT_TRUE(fromPipe.screen().pixels == fromFile.screen().pixels) << "the screens differ";
}

class PipeTest : public support::FolderTest {
 protected:
  void SetUp() override { fs::copy_file(examples / "config.dat", "config.dat"); }
};

// Key 3 reads the listing again, each time it is pressed, and so does F.
TEST_F(PipeTest, LobedeckShowsThePlotAndTheStructureOfAListingFromAPipe) {
  const std::string listing = contentOf(examples / "dipole.out");
  // More than is kept of a pipe: the structure stands in the part kept.
  const std::string longListing = listing + std::string(5'000'000, '\n');
  // A frequency chosen is read again from the part kept.
  const std::string sweep = contentOf(examples / "yagi-sweep-nec2c.out");
  struct Case {
    std::string_view what;
    const std::string& content;
    std::string_view keys;
  };
  const Case cases[] = {
      {"the menu", listing, ""},
      {"the plot", listing, "2"},
      {"the structure view", listing, "3"},
      {"the structure view, opened three times", listing, "2{ESC}3{ESC}3{ESC}3"},
      {"the structure view of a long pipe", longListing, "3"},
      {"a sweep's eighth frequency, its plot", sweep, "F8{ENTER}2"},
      {"a sweep's last frequency, its structure view and the sweep page", sweep,
       "F11{ENTER}3{ESC}4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream("listing.out", std::ios::binary) << c.content;
    const ProgramRun fromFile(lobedeck::runLobedeck, c.keys, "listing.out");
    std::optional<ProgramRun> fromPipe;
    {
      const FedFifo fifo("pipe.out", c.content);
      fromPipe.emplace(lobedeck::runLobedeck, c.keys, "pipe.out");
    }
    fs::remove("pipe.out");
    expectSameEnd(*fromPipe, fromFile);
  }
}

// What was not kept cannot be read again: the second reading ends with the
// report at once instead of waiting.
TEST_F(PipeTest, AStructureBeyondWhatIsKeptOfAPipeIsReportedAtOnce) {
  const std::string listing =
      std::string(5'000'000, '-') + "\n" + contentOf(examples / "dipole.out");
  std::optional<ProgramRun> fromPipe;
  {
    const FedFifo fifo("pipe.out", listing);
    fromPipe.emplace(lobedeck::runLobedeck, "3", "pipe.out");
  }
  EXPECT_EQ(fromPipe->status(), 1);
  EXPECT_EQ(fromPipe->errors(), "Input oltre la fine del file in readStructure\n");
}

// A deck separated by commas is read by lines up to its first card, then
// again by items.
TEST_F(PipeTest, WirelookInReadsADeckSeparatedByCommasFromAPipe) {
  const std::string deck =
      "CM a deck separated by commas\nCE\n"
      "GW,1,11,0,0,-2.5,0,0,2.5,.01\n"
      "GW,2,11,1,0,-2.4,\n1,0,2.4,.01\n"
      "GE\nEX,0,1,6,0,1,0\nFR,0,1,0,0,28.5\nEN\n";
  std::ofstream("deck.nec", std::ios::binary) << deck;
  for (const std::string_view keys : {"", "+", "++"}) {
    SCOPED_TRACE(keys);
    const ProgramRun fromFile(wirelook_in::runWirelookIn, keys, "deck.nec");
    std::optional<ProgramRun> fromPipe;
    {
      const FedFifo fifo("pipe.nec", deck);
      fromPipe.emplace(wirelook_in::runWirelookIn, keys, "pipe.nec");
    }
    fs::remove("pipe.nec");
    expectSameEnd(*fromPipe, fromFile);
  }
}

}  // namespace
}  // namespace hostile
