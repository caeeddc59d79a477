#pragma once
// Runs lobedeck on a headless console inside a fresh folder that is the
// current directory for the test (the program reads config.dat from there).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/scratch_folder.h"
#include "lobedeck/lobedeck.h"
#include "platform/headless/headless.h"

namespace lobedeck {

namespace fs = std::filesystem;

// The config.dat most tests start from: values that no menu key produces,
// so that every option key visibly changes one of them.
inline constexpr std::string_view startingConfig = "bars\r\ndots\r\nXRP\r\nc:\\plots\r\ndat\r\n";

inline std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& file, std::string_view content) {
  std::ofstream(file, std::ios::binary) << content;
}

// A listing of tests/fixtures/lobedeck.
inline std::string fixture(std::string_view name) {
  return contentOf(fs::path(FIXTURES_DIR) / "lobedeck" / name);
}

inline std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LobedeckTest : public testing::Test {
 protected:
  // Runs the program until it ends or asks for a key after the last one of
  // `keys` (a key script); standard error is kept in errors().
  int run(std::string_view keys, std::string_view commandTail) {
    const auto parsed = platform::headless::parseKeyScript(keys);
    EXPECT_TRUE(parsed.has_value()) << keys;
    session_ = std::make_unique<platform::headless::Session>(
        parsed.value_or(std::vector<platform::Key>{}));
    testing::internal::CaptureStderr();
    const int status = session_->run(runLobedeck, commandTail);
    errors_ = testing::internal::GetCapturedStderr();
    return status;
  }

  const platform::Screen& screen() const { return session_->screen(); }
  const platform::Console& console() const { return session_->console(); }
  const std::string& errors() const { return errors_; }

  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  const platform::ScratchFolder scratch_{"lobedeck-test", platform::ScratchFolder::Enter::yes};
  const fs::path& folder_ = scratch_.path();
  std::unique_ptr<platform::headless::Session> session_;
  std::string errors_;
};

// Most tests start from startingConfig and the short listing "short.out".
class WithListingTest : public LobedeckTest {
 protected:
  void SetUp() override {
    LobedeckTest::SetUp();
    writeFile("config.dat", startingConfig);
    writeFile("short.out", fixture("short.out"));
  }
};

}  // namespace lobedeck
