#include "platform/sdl/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless.h"
#include "tests/support/scratch_folder.h"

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

class SaveScreen : public testing::Test {
 protected:
  const support::ScratchFolder folder_{"screenshot-test", support::ScratchFolder::Enter::yes};
  const Screen screen_ = aScreen();
};

TEST_F(SaveScreen, WritesWhatReplayWritesUnderTheFirstFreeNumber) {
  ASSERT_TRUE(headless::writePng(screen_, "replay.png"));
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

TEST_F(SaveScreen, MoreDigitsAfter999) {
  for (int number = 1; number <= 999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "lobedeck-%03d.png", number);
    std::ofstream{name};
  }
  EXPECT_EQ(saveScreen(screen_, "lobedeck"), "saved lobedeck-1000.png");
}

TEST_F(SaveScreen, SaysWhyItCannotSave) {
  EXPECT_EQ(saveScreen(screen_, "no-such-folder/lobedeck"),
            "cannot save no-such-folder/lobedeck-001.png: No such file or directory");
}

}  // namespace
}  // namespace platform::sdl
