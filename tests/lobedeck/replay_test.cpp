// The replay tool as people run it: the built executable in the current
// directory, on the example listing.

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lobedeck_fixture.h"

namespace lobedeck {
namespace {

const std::string examples = support::examplesFolder().string();

class ReplayTest : public LobedeckTest {
 protected:
  void SetUp() override {
    LobedeckTest::SetUp();
    fs::copy_file(fs::path(examples) / "config.dat", "config.dat");
  }

  // Runs replay with `arguments` (shell words), standard error into
  // errors.txt, and returns its exit status.
  static int replay(const std::string& arguments) {
    const std::string command =
        "'" + support::builtProgram("replay").string() + "' " + arguments + " 2>errors.txt";
    const int result = std::system(command.c_str());
    return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  }
};

TEST_F(ReplayTest, WritesTheScreenTextWhenTheKeysRunOut) {
  ASSERT_EQ(replay("lobedeck --keys c --text out.txt -- '" + examples + "/dipole.out'"), 0);
  const std::vector<std::string> lines = support::linesOf("out.txt");
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[4], std::string(24, ' ') + "The existing configuation is....");
  EXPECT_EQ(lines[6], std::string(22, ' ') + "'T'race to be plotted is vp");
  EXPECT_EQ(contentOf("errors.txt"), "");
}

TEST_F(ReplayTest, WritesThePicture) {
  ASSERT_EQ(replay("lobedeck --keys cxq --png out.png '" + examples + "/dipole.out'"), 0);
  // The PNG signature, then the header chunk: 640 x 400, the text mode's own pixels.
  const std::string png = contentOf("out.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 12), std::string("IHDR\0\0\x02\x80\0\0\x01\x90", 12));
}

// Once the tail has begun, every word belongs to it, options too.
TEST_F(ReplayTest, TheCommandTailIsTheWordsJoinedWithBlanks) {
  fs::copy_file(fs::path(examples) / "dipole.out", "my dipole.out --keys");
  for (const std::string tail : {"-- my dipole.out --keys", "my dipole.out --keys"}) {
    ASSERT_EQ(replay("lobedeck --text out.txt " + tail), 0) << tail;
    EXPECT_EQ(support::linesOf("out.txt")[3], std::string(22, ' ') + "N E C    L O B E D E C K");
  }
}

// The program ends by itself here, and the screen is written all the same.
TEST_F(ReplayTest, AFailureReportPassesThroughWithTheProgramsStatus) {
  ASSERT_EQ(replay("lobedeck --text out.txt absent.out"), 1);
  EXPECT_EQ(contentOf("errors.txt"), "File non trovato in readPattern\n");
  EXPECT_EQ(support::linesOf("out.txt")[2], "File non trovato in readPattern");
}

TEST_F(ReplayTest, ThePrinterFileHoldsThisRunsBytesOnly) {
  writeFile("printer.bin", "from an earlier run");
  ASSERT_EQ(replay("lobedeck --keys q --printer printer.bin '" + examples + "/dipole.out'"), 0);
  EXPECT_TRUE(fs::exists("printer.bin"));
  EXPECT_EQ(contentOf("printer.bin"), "");
}

struct UsageError {
  std::string_view arguments;
  std::string_view message;
};

const UsageError usageErrors[] = {
    {"",
     "replay: usage: replay PROGRAM [--keys KEYS] [--png FILE] [--text FILE] "
     "[--printer FILE] [--] COMMAND-TAIL...\n"},
    {"wirelook-nothing x.out", "replay: unknown program wirelook-nothing\n"},
    {"lobedeck --keys '{NOPE}' x.out", "replay: unknown key name in {NOPE}\n"},
    {"lobedeck --keys '{ESC' x.out", "replay: unknown key name in {ESC\n"},
    {"lobedeck --colour red x.out", "replay: unknown option --colour\n"},
    {"lobedeck --text", "replay: --text needs a value\n"},
};

TEST_F(ReplayTest, UsageErrorsSayWhatIsWrongInOneLine) {
  for (const UsageError& u : usageErrors) {
    SCOPED_TRACE(u.arguments);
    EXPECT_EQ(replay(std::string(u.arguments)), 2);
    EXPECT_EQ(contentOf("errors.txt"), u.message);
  }
}

}  // namespace
}  // namespace lobedeck
