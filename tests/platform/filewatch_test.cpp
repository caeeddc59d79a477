// Following a file. Notified: a change counts when its writer closes the
// file or a file is renamed over it, never while the writer holds it open;
// a FIFO, a device or a folder that takes the name counts at once.
// Polled: a change counts once the file has stayed the same for the settle
// time, the file is looked at no more often than the look interval, and
// every later change counts again. The clock is the test's.

#include "platform/filewatch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The steps of a case change the file through a fixture they are handed.
class FileWatchTest : public ::testing::Test {
 public:
  void write(std::string_view content, std::string_view name = "deck.nec") const {
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }
  std::string path() const { return (folder_ / "deck.nec").string(); }

  const support::ScratchFolder scratch_{"filewatch-test"};
  const fs::path& folder_ = scratch_.path();
  std::ofstream writer_;  // a writer that keeps the file open between steps
};

TEST_F(FileWatchTest, PolledAChangeCountsOnceItHasSettled) {
  // At each time (ms from the start), something may happen to the file
  // first; then the watch is asked.
  struct Step {
    int at;
    std::function<void(const FileWatchTest&)> change;
    bool changed;
  };
  struct Case {
    std::string_view what;
    std::vector<Step> steps;
  };
  const auto none = [](const FileWatchTest&) {};
  const auto grow = [](const FileWatchTest& t) { t.write("GW 1 8 0 0 -1 0 0 1 .001\nGE\n"); };
  const auto shrink = [](const FileWatchTest& t) { t.write("CE\n"); };
  const auto rename = [](const FileWatchTest& t) {
    t.write("CE\nGE\n", "deck.new");  // the same size, another file
    fs::rename(t.folder_ / "deck.new", t.folder_ / "deck.nec");
  };
  const auto remove = [](const FileWatchTest& t) { fs::remove(t.folder_ / "deck.nec"); };
  const auto toFifo = [](const FileWatchTest& t) {
    fs::remove(t.folder_ / "deck.nec");
    ::mkfifo((t.folder_ / "deck.nec").c_str(), 0666);
  };
  const Case cases[] = {
      {"no change", {{0, none, false}, {500, none, false}, {1000, none, false}}},
      {"a change, then quiet",
       {{0, grow, false}, {125, none, false}, {250, none, true}, {375, none, false}}},
      {"a change still being written",
       {{0, grow, false},
        {125, shrink, false},
        {250, grow, false},
        {375, none, false},
        {500, none, true}}},
      {"a new file renamed over it", {{0, rename, false}, {200, none, true}}},
      {"removed", {{0, remove, false}, {200, none, true}, {400, none, false}}},
      // The reload then fails, as for a file that cannot be read.
      {"replaced by a FIFO", {{0, toFifo, false}, {200, none, true}, {400, none, false}}},
      // Looked at again only after the look interval: the change at 100 ms
      // is first seen at 125 ms, and the look at 300 ms is the last one
      // before 450 ms.
      {"looks are spaced",
       {{0, none, false},
        {100, grow, false},
        {125, none, false},
        {300, none, false},
        {325, none, false},
        {450, none, true}}},
      {"every change counts",
       {{0, grow, false}, {200, none, true}, {400, shrink, false}, {600, none, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path());  // a FIFO left by a case before would take the write
    write("CE\nGE\n");
    FileWatch watch(path(), Following::polled);
    const FileWatch::Clock::time_point start{};
    for (const Step& step : c.steps) {
      step.change(*this);
      EXPECT_EQ(watch.changed(start + milliseconds(step.at)), step.changed) << "at " << step.at;
    }
  }
}

TEST_F(FileWatchTest, NotifiedAChangeCountsWhenItsWriterIsDone) {
  struct Step {
    int at;  // ms from the start
    std::function<void(FileWatchTest&)> change;
    bool changed;
  };
  struct Case {
    std::string_view what;
    std::vector<Step> steps;
  };
  const auto none = [](FileWatchTest&) {};
  const auto open = [](FileWatchTest& t) {
    t.writer_.open(t.path(), std::ios::binary | std::ios::trunc);
    t.writer_ << "CM the geometry\n" << std::flush;
  };
  const auto more = [](FileWatchTest& t) {
    t.writer_ << "GW 1 8 0 0 -1 0 0 1 .001\n" << std::flush;
  };
  const auto done = [](FileWatchTest& t) {
    t.writer_ << "GE\n";
    t.writer_.close();
  };
  const auto rename = [](FileWatchTest& t) {
    t.write("CE\nGE\n", "deck.new");
    fs::rename(t.folder_ / "deck.new", t.folder_ / "deck.nec");
  };
  const auto remove = [](FileWatchTest& t) { fs::remove(t.folder_ / "deck.nec"); };
  const auto grow = [](FileWatchTest& t) { t.write("GW 1 8 0 0 -1 0 0 1 .001\nGE\n"); };
  const auto touchless = [](FileWatchTest& t) {
    std::ofstream(t.path(), std::ios::binary | std::ios::app).close();
  };
  // What takes the name and is no regular file is never closed after
  // writing: it counts as soon as it is there.
  const auto fifo = [](FileWatchTest& t) {
    fs::remove(t.path());
    ::mkfifo(t.path().c_str(), 0666);
  };
  const auto linkToZero = [](FileWatchTest& t) {
    fs::remove(t.path());
    fs::create_symlink("/dev/zero", t.path());
  };
  const auto folder = [](FileWatchTest& t) {
    fs::remove(t.path());
    fs::create_directory(t.path());
  };
  const auto putBack = [](FileWatchTest& t) {
    fs::remove_all(t.path());
    t.write("CE\nGE\n");
  };
  const Case cases[] = {
      {"no change", {{0, none, false}, {500, none, false}}},
      // NEC writes the geometry, solves for seconds, then writes the rest.
      {"a writer that pauses",
       {{0, open, false},
        {125, none, false},
        {500, more, false},
        {2500, none, false},
        {2625, done, true},
        {2750, none, false}}},
      {"a new file renamed over it", {{0, rename, true}, {125, none, false}}},
      {"written twice", {{0, grow, true}, {125, none, false}, {250, rename, true}}},
      {"closed after writing nothing", {{0, touchless, false}}},
      {"removed, then written anew",
       {{0, remove, false}, {125, none, false}, {250, grow, true}, {375, rename, true}}},
      // The notices are read whenever asked: a window sleeps until they come.
      {"asked again at once", {{0, none, false}, {1, grow, true}, {2, none, false}}},
      {"a FIFO under the name", {{0, fifo, true}, {125, none, false}, {250, putBack, true}}},
      {"a link to /dev/zero under the name",
       {{0, linkToZero, true}, {125, none, false}, {250, putBack, true}}},
      {"a folder under the name", {{0, folder, true}, {125, putBack, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("CE\nGE\n");
    FileWatch watch(path());
    EXPECT_EQ(watch.following(), Following::notified);
    const FileWatch::Clock::time_point start{};
    for (const Step& step : c.steps) {
      step.change(*this);
      EXPECT_EQ(watch.changed(start + milliseconds(step.at)), step.changed) << "at " << step.at;
    }
  }
}

// A deck at the end of a link in another folder is followed too.
TEST_F(FileWatchTest, NotifiedThroughALink) {
  fs::create_directory(folder_ / "decks");
  write("CE\nGE\n", "decks/deck.nec");
  fs::create_symlink("decks/deck.nec", folder_ / "link.nec");
  FileWatch watch((folder_ / "link.nec").string());
  const FileWatch::Clock::time_point start{};
  EXPECT_FALSE(watch.changed(start));
  write("CE\nGW 1 8 0 0 -1 0 0 1 .001\nGE\n", "decks/deck.nec");
  EXPECT_TRUE(watch.changed(start + milliseconds(200)));
}

TEST_F(FileWatchTest, StampsTellVersionsApart) {
  write("CE\nGE\n");
  const FileStamp first = stampOf(path());
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(stampOf(path()), first);
  write("CE\nGE\nEN\n");
  EXPECT_NE(stampOf(path()), first);
  EXPECT_FALSE(stampOf((folder_ / "missing.nec").string()).exists);
}

// A pipe or a device has no versions: a file that is one when the watch
// starts (a viewer reading a pipe) is not followed, whatever its writer does.
TEST_F(FileWatchTest, APipeIsNotFollowed) {
  ASSERT_EQ(::mkfifo(path().c_str(), 0666), 0);
  FileWatch watch(path());
  const int reader = ::open(path().c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = ::open(path().c_str(), O_WRONLY | O_NONBLOCK);
  const FileWatch::Clock::time_point start{};
  for (int at = 0; at <= 1000; at += 125) {
    ASSERT_EQ(::write(writer, "GE\n", 3), 3);
    EXPECT_FALSE(watch.changed(start + milliseconds(at))) << "at " << at;
  }
  ::close(writer);
  ::close(reader);
}

// The console hands the news of a change only to a wait that follows the
// file; anywhere else a script's {RELOAD} is no key.
TEST_F(FileWatchTest, OnlyAFollowingWaitSeesAChange) {
  write("CE\nGE\n");
  FileWatch watch(path());
  const PointerKeys pointerKeys{24,
                                Key::extended(scancode::left),
                                Key::extended(scancode::right),
                                Key::extended(scancode::up),
                                Key::extended(scancode::down),
                                Key::extended(scancode::pageDown),
                                Key::extended(scancode::pageUp)};
  headless::Session session(headless::parseKeyScript("{RELOAD}a{RELOAD}b").value());
  Console& console = session.console();
  EXPECT_EQ(console.waitKey(), Key::character('a'));
  EXPECT_EQ(console.waitKey(pointerKeys, watch), Key::fileChanged());
  EXPECT_EQ(console.waitKey(pointerKeys, watch), Key::character('b'));
}

}  // namespace
}  // namespace platform
