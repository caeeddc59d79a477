// Files written whole or not at all. What stands at the end of the links
// and is no regular file (a device node, a FIFO, a socket, a folder) is
// refused and stays as it is; a file of several names is rewritten in place,
// all its names keeping one content, and a write in place that fails puts
// the old content back; a new file never takes a name that something holds.
// (A file in a folder the user may not write is rewritten in place too;
// protected_config_test.sh shows it as user nobody.)

#include "platform/filewriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/failure.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using support::contentOf;
using support::failureOf;

class FileWriterTest : public testing::Test {
 protected:
  std::string path(std::string_view name) const { return scratch_.file(name); }
  std::string write(std::string_view name, std::string_view content) const {
    return scratch_.write(name, content);
  }
  std::set<std::string> entries() const { return scratch_.entries(); }

  static void writeWhole(const std::string& name, std::string_view content) {
    FileWriter file(name);
    file.write(content);
    file.commit();
  }

  static ino_t inodeOf(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 ? status.st_ino : 0;
  }

 private:
  const support::ScratchFolder scratch_{"filewriter-test"};
};

// Named directly, at the end of a link, and made only once the writer has
// looked (it looks again before the new file takes its place).
TEST_F(FileWriterTest, ASpecialFileWhereTheFileShouldBeIsRefusedAndStays) {
  enum class Where { named, linked, lateComer };
  const struct {
    std::string_view what;
    Where where;
  } places[] = {{"named", Where::named},
                {"at the end of a link", Where::linked},
                {"made after the writer looked", Where::lateComer}};
  for (const support::SpecialFile& special : support::specialFiles) {
    for (const auto& place : places) {
      SCOPED_TRACE(std::string(special.what) + ", " + std::string(place.what));
      fs::remove_all(path("config.dat"));
      fs::remove_all(path("kept"));
      fs::create_directory(path("kept"));
      const std::string target =
          place.where == Where::linked ? path("kept/target") : path("config.dat");
      if (place.where == Where::linked) fs::create_symlink("kept/target", path("config.dat"));
      std::optional<FileWriter> early;
      if (place.where == Where::lateComer) early.emplace(path("config.dat"));
      if (!support::makeSpecialFile(special.kind, target)) {
        std::cout << "cannot make " << special.what << " here: not tried\n";
        continue;
      }
      const std::optional<FailureKind> kind = failureOf([&] {
        if (!early) early.emplace(path("config.dat"));
        early->write("new\r\n");
        early->commit();
      });
      EXPECT_EQ(kind, FailureKind::permissionDenied);
      EXPECT_TRUE(support::isSpecialFile(special.kind, target));
      EXPECT_EQ(place.where == Where::linked, fs::is_symlink(path("config.dat")));
      EXPECT_EQ(entries(), (std::set<std::string>{"config.dat", "kept"}));
    }
  }
}

// Every name of the file keeps one content, longer or shorter than before.
TEST_F(FileWriterTest, AFileOfSeveralNamesIsRewrittenInPlace) {
  for (const std::string_view content : {"a new content, longer than the old\r\n", "new\r\n"}) {
    SCOPED_TRACE(content);
    fs::remove(path("config.dat"));
    fs::remove(path("other.dat"));
    const std::string file = write("config.dat", "the old content\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_hard_link(file, path("other.dat"));
    const ino_t inode = inodeOf(file);
    writeWhole(file, content);
    EXPECT_EQ(contentOf(file), content);
    EXPECT_EQ(contentOf(path("other.dat")), content);
    EXPECT_EQ(inodeOf(file), inode);
    EXPECT_EQ(inodeOf(path("other.dat")), inode);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(), (std::set<std::string>{"config.dat", "other.dat"}));
  }
}

// The old bytes come back and the old length; the names stay one file.
TEST_F(FileWriterTest, AWriteInPlaceThatFailsPutsTheOldContentBack) {
  const std::string old = "the old content\r\n";
  const std::string file = write("config.dat", old);
  fs::create_hard_link(file, path("other.dat"));
  std::optional<FailureKind> kind;
  {
    const support::FileSizeLimit limit(4096);
    kind = failureOf([&] { writeWhole(file, std::string(10000, 'x')); });
  }
  EXPECT_EQ(kind, FailureKind::diskFull);
  EXPECT_EQ(contentOf(file), old);
  EXPECT_EQ(contentOf(path("other.dat")), old);
  EXPECT_EQ(inodeOf(file), inodeOf(path("other.dat")));
  EXPECT_EQ(entries(), (std::set<std::string>{"config.dat", "other.dat"}));
}

// Names that something holds are passed over and stay as they are.
TEST_F(FileWriterTest, ANewFileTakesTheFirstNameNothingHolds) {
  struct Held {
    support::SpecialKind kind;
    std::string name;
  };
  std::vector<Held> held;
  std::vector<std::string> candidates;
  for (const support::SpecialFile& special : support::specialFiles) {
    const std::string name = path("picture-" + std::to_string(candidates.size() + 1) + ".png");
    candidates.push_back(name);
    if (support::makeSpecialFile(special.kind, name)) held.push_back({special.kind, name});
  }
  candidates.push_back(write("picture-5.png", "mine"));
  fs::create_symlink("nowhere.png", path("picture-6.png"));
  candidates.push_back(path("picture-6.png"));
  candidates.push_back(path("picture-7.png"));
  // A special file this machine refuses to make leaves its name free.
  std::set<std::string> occupied{path("picture-5.png"), path("picture-6.png")};
  for (const Held& h : held) occupied.insert(h.name);
  const std::string expected = *std::ranges::find_if_not(
      candidates, [&](const std::string& name) { return occupied.contains(name); });
  std::size_t next = 0;
  const std::optional<std::string> taken = writeNewFile("the picture", [&] {
    return next < candidates.size() ? std::optional(candidates[next++]) : std::nullopt;
  });
  EXPECT_EQ(taken, expected);
  EXPECT_EQ(contentOf(expected), "the picture");
  EXPECT_EQ(contentOf(path("picture-5.png")), "mine");
  EXPECT_FALSE(fs::exists(path("nowhere.png")));
  for (const Held& h : held) EXPECT_TRUE(support::isSpecialFile(h.kind, h.name)) << h.name;
  EXPECT_EQ(entries().size(), held.size() + 3);
}

TEST_F(FileWriterTest, ANewFileWithEveryNameHeldIsNotWrittenAtAll) {
  write("picture-1.png", "mine");
  bool asked = false;
  const std::optional<std::string> taken = writeNewFile("the picture", [&] {
    return std::exchange(asked, true) ? std::nullopt : std::optional(path("picture-1.png"));
  });
  EXPECT_EQ(taken, std::nullopt);
  EXPECT_EQ(contentOf(path("picture-1.png")), "mine");
  EXPECT_EQ(entries(), (std::set<std::string>{"picture-1.png"}));
}

}  // namespace
}  // namespace platform
