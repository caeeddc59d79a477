#include "platform/sdl/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/png.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"
#include "tests/support/standard_error.h"

namespace platform::sdl {
namespace {

namespace fs = std::filesystem;

using support::contentOf;

// A plot screen with a little on it.
Screen aScreen() {
  headless::Session session({});
  session.console().setMode(ScreenMode::plot);
  session.console().drawLine({0, 0}, {639, 479}, 14);
  session.console().write("PrtSc");
  return session.screen();
}

std::string numberedName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "lobedeck-%03d.png", number);
  return name;
}

class SaveScreen : public testing::Test {
 protected:
  const support::ScratchFolder folder_{"screenshot-test", support::ScratchFolder::Enter::yes};
  const Screen screen_ = aScreen();
};

TEST_F(SaveScreen, WritesWhatReplayWritesUnderTheFirstFreeNumber) {
  ASSERT_TRUE(writePng(screen_, "replay.png"));
  EXPECT_EQ(saveScreen(screen_, "lobedeck"), "saved lobedeck-001.png");
  EXPECT_EQ(contentOf("lobedeck-001.png"), contentOf("replay.png"));
  EXPECT_EQ(saveScreen(screen_, "lobedeck"), "saved lobedeck-002.png");
  EXPECT_EQ(contentOf("lobedeck-002.png"), contentOf("replay.png"));
  // Each program counts its own.
  EXPECT_EQ(saveScreen(screen_, "wirelook-in"), "saved wirelook-in-001.png");
}

// Whatever holds a name keeps it: a file, a folder, a link (also one that
// leads nowhere); the first name free of them all is taken.
TEST_F(SaveScreen, NeverOverwritesAnything) {
  std::ofstream("lobedeck-001.png") << "mine";
  fs::create_directory("lobedeck-002.png");
  fs::create_symlink("lobedeck-001.png", "lobedeck-003.png");
  fs::create_symlink("nowhere.png", "lobedeck-004.png");
  std::ofstream("lobedeck-006.png") << "mine too";
  EXPECT_EQ(saveScreen(screen_, "lobedeck"), "saved lobedeck-005.png");
  EXPECT_EQ(saveScreen(screen_, "lobedeck"), "saved lobedeck-007.png");
  EXPECT_EQ(contentOf("lobedeck-001.png"), "mine");
  EXPECT_EQ(contentOf("lobedeck-006.png"), "mine too");
  EXPECT_FALSE(fs::exists("nowhere.png"));
}

// A device node, a FIFO, a socket or a folder keeps its name too.
TEST_F(SaveScreen, SpecialFilesKeepTheirNames) {
  int made = 0;
  for (const support::SpecialFile& special : support::specialFiles) {
    if (support::makeSpecialFile(special.kind, numberedName(made + 1))) ++made;
  }
  EXPECT_EQ(saveScreen(screen_, "lobedeck"), "saved " + numberedName(made + 1));
  for (int number = 1; number <= made; ++number) {
    EXPECT_FALSE(fs::is_regular_file(numberedName(number))) << numberedName(number);
  }
}

TEST_F(SaveScreen, MoreDigitsAfter999) {
  for (int number = 1; number <= 999; ++number) std::ofstream{numberedName(number)};
  EXPECT_EQ(saveScreen(screen_, "lobedeck"), "saved lobedeck-1000.png");
}

// The disk full (here a file-size limit): one line says so, standard error
// holds nothing of libpng's, and nothing is left behind.
TEST_F(SaveScreen, AFullDiskIsSaidInOneLineAndLeavesNothing) {
  const support::CapturedStandardError errors;
  std::string said;
  {
    const support::FileSizeLimit limit(100);
    said = saveScreen(screen_, "lobedeck");
  }
  EXPECT_EQ(errors.text(), "");
  EXPECT_EQ(said, "cannot save lobedeck-001.png: File too large");
  EXPECT_TRUE(fs::is_empty("."));
}

TEST_F(SaveScreen, SaysWhyItCannotSave) {
  EXPECT_EQ(saveScreen(screen_, "no-such-folder/lobedeck"),
            "cannot save no-such-folder/lobedeck-001.png: No such file or directory");
}

}  // namespace
}  // namespace platform::sdl
