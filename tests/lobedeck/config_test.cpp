// The defaults menu and config.dat, driven from the main menu.

#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <string_view>

#include "lobedeck_fixture.h"
#include "tests/support/file_size_limit.h"

namespace lobedeck {
namespace {

class ConfigTest : public WithListingTest {
 protected:
  // Runs the program with `keys` and returns the config.dat it leaves.
  std::string configAfter(std::string_view keys) {
    EXPECT_EQ(run(keys, "short.out"), 0) << keys;
    EXPECT_EQ(errors(), "") << keys;
    return contentOf("config.dat");
  }
};

TEST_F(ConfigTest, TheFirstScreenShowsTheTrace) {
  run("c", "short.out");
  EXPECT_EQ(screen().rowText(5), blanks(24) + "The existing configuation is....");
  EXPECT_EQ(screen().rowText(7), blanks(22) + "'T'race to be plotted is dots");
  EXPECT_EQ(screen().rowText(13), blanks(24) + "Hit key for option");
  for (const int row : {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 14}) EXPECT_EQ(screen().rowText(row), "");
  EXPECT_EQ(console().cursorRow(), 14);
  EXPECT_EQ(console().cursorColumn(), 1);
  // The menu's colours stay in force.
  EXPECT_EQ(screen().cell(7, 1).foreground, 14);
  EXPECT_EQ(screen().cell(7, 1).background, 1);
}

struct SecondScreen {
  std::string_view keys;
  std::string_view rows[6];  // rows 1 to 6, blanks before column 29 left out
};

// The lists stand in the third tab zone, from column 29; other menu keys
// leave the screen empty.
const SecondScreen secondScreens[] = {
    {"ct", {"", "'H'orizontal", "'V'ertical", "'B'oth", "", "Hit key for option"}},
    {"cc",
     {"", "H'o'rizontal radiation pattern", "Ver't'ical radiation pattern", "",
      "Hit key for option", ""}},
    {"cx", {"", "", "", "", "", ""}},
    {"c{UP}", {"", "", "", "", "", ""}},
};

TEST_F(ConfigTest, TheSecondScreenListsTheChoicesOfTheMenuKey) {
  for (const SecondScreen& s : secondScreens) {
    SCOPED_TRACE(s.keys);
    run(s.keys, "short.out");
    for (int row = 1; row <= 6; ++row) {
      const std::string_view text = s.rows[row - 1];
      EXPECT_EQ(screen().rowText(row), text.empty() ? "" : blanks(28) + std::string(text)) << row;
    }
    for (int row = 7; row <= 25; ++row) EXPECT_EQ(screen().rowText(row), "") << row;
  }
}

TEST_F(ConfigTest, FAndPAskForATextInsteadOfASecondScreen) {
  run("cf", "short.out");
  EXPECT_EQ(screen().rowText(14), "Enter new default file extension?");
  run("cp", "short.out");
  EXPECT_EQ(screen().rowText(14), "Enter new default path?");
}

struct KeySequence {
  std::string_view keys;
  std::string_view config;  // config.dat afterwards
};

// Each option key changes one value whatever list was shown (or none); the
// file is written after every pass, also when nothing changed.
const KeySequence keySequences[] = {
    {"ctv", "bars\r\nvp\r\nXRP\r\nc:\\plots\r\ndat\r\n"},
    {"ctp", "polar\r\ndots\r\nXRP\r\nc:\\plots\r\ndat\r\n"},
    {"cxh", "bars\r\nhp\r\nXRP\r\nc:\\plots\r\ndat\r\n"},
    {"cca", "lpolar\r\ndots\r\nXRP\r\nc:\\plots\r\ndat\r\n"},
    {"c{F1}l", "linear\r\ndots\r\nXRP\r\nc:\\plots\r\ndat\r\n"},
    {"ctb", "bars\r\nboth\r\nXRP\r\nc:\\plots\r\ndat\r\n"},
    {"cco", "bars\r\ndots\r\nHRP\r\nc:\\plots\r\ndat\r\n"},
    {"cct", "bars\r\ndots\r\nVRP\r\nc:\\plots\r\ndat\r\n"},
    {"CTV", "bars\r\nvp\r\nXRP\r\nc:\\plots\r\ndat\r\n"},
    {"cTv", "bars\r\nvp\r\nXRP\r\nc:\\plots\r\ndat\r\n"},
    {"ctx", startingConfig},
    {"ct{DOWN}", startingConfig},  // scan code 80 reads as P but is no letter
    {"cfPLT{ENTER}", "bars\r\ndots\r\nXRP\r\nc:\\plots\r\nPLT\r\n"},
    {"cFplt{ENTER}", "bars\r\ndots\r\nXRP\r\nc:\\plots\r\nplt\r\n"},
    {"cp  /home/me/plots {ENTER}", "bars\r\ndots\r\nXRP\r\n/home/me/plots\r\ndat\r\n"},
    {"cp\"a,b\"{ENTER}", "bars\r\ndots\r\nXRP\r\na,b\r\ndat\r\n"},
    {"cp{ENTER}", "bars\r\ndots\r\nXRP\r\n\r\ndat\r\n"},
    {"cxq", startingConfig},
    {"ctvq", "bars\r\nvp\r\nXRP\r\nc:\\plots\r\ndat\r\n"},
    {"ctvcth", "bars\r\nhp\r\nXRP\r\nc:\\plots\r\ndat\r\n"},
};

TEST_F(ConfigTest, KeySequencesChangeAndWriteTheFile) {
  for (const KeySequence& s : keySequences) {
    writeFile("config.dat", startingConfig);
    EXPECT_EQ(configAfter(s.keys), s.config) << s.keys;
  }
}

// After a typed value the marker comes back, not a key: an extension "q"
// does not end the program, and the menu is shown again.
TEST_F(ConfigTest, ATypedValueEndsTheMenuAtOnce) {
  EXPECT_EQ(configAfter("cfq{ENTER}"), "bars\r\ndots\r\nXRP\r\nc:\\plots\r\nq\r\n");
  EXPECT_EQ(screen().rowText(4), blanks(22) + "N E C    L O B E D E C K");
}

TEST_F(ConfigTest, OptionQWritesTheFileUnchangedAndEndsTheProgram) {
  writeFile("config.dat", "bars\nvp\nXRP\nplots\ndat\n");  // line feeds alone are read too
  EXPECT_EQ(configAfter("cxq"), "bars\r\nvp\r\nXRP\r\nplots\r\ndat\r\n");
  EXPECT_EQ(screen().rowText(4), "");
  EXPECT_EQ(screen().cell(1, 1).background, 0);
}

struct Loading {
  std::string_view what;
  std::string_view file;     // config.dat before
  std::string_view written;  // config.dat after C Q
};

// What the items of the file give, seen through the file written back
// after an option key Q.
const Loading loadings[] = {
    {"a comma moves every later value up; the fifth line is not read",
     "polar,lpolar\r\nvp\r\nVRP\r\nplots\r\ndat\r\n", "polar\r\nlpolar\r\nvp\r\nVRP\r\nplots\r\n"},
    {"blanks before and after a value are dropped", "  polar  \r\n\tvp\r\nVRP\r\nplots\r\ndat\r\n",
     "polar\r\nvp\r\nVRP\r\nplots\r\ndat\r\n"},
    {"a quoted value keeps its comma and loses its quotes",
     "polar\r\n\"v,p\"\r\nVRP\r\n\"my plots\"\r\ndat\r\n",
     "polar\r\nv,p\r\nVRP\r\nmy plots\r\ndat\r\n"},
    {"an empty line is an empty value", "polar\r\n\r\nVRP\r\nplots\r\ndat\r\n",
     "polar\r\n\r\nVRP\r\nplots\r\ndat\r\n"},
    {"a sixth line is lost", "polar\r\nvp\r\nVRP\r\nplots\r\ndat\r\nsixth\r\n",
     "polar\r\nvp\r\nVRP\r\nplots\r\ndat\r\n"},
};

TEST_F(ConfigTest, LoadingFollowsTheItemRules) {
  for (const Loading& l : loadings) {
    writeFile("config.dat", l.file);
    EXPECT_EQ(configAfter("cxq"), l.written) << l.what;
  }
}

// A path with a comma is written without its quotes and so does not survive
// the next loading: it splits, and the extension is lost.
TEST_F(ConfigTest, APathWithACommaSplitsOnTheNextLoading) {
  EXPECT_EQ(configAfter("cp\"a,b\"{ENTER}"), "bars\r\ndots\r\nXRP\r\na,b\r\ndat\r\n");
  EXPECT_EQ(configAfter("cxq"), "bars\r\ndots\r\nXRP\r\na\r\nb\r\n");
}

TEST_F(ConfigTest, AFailedWriteLeavesTheOldFile) {
  // A hand-edited path too long for the room left on the "disk".
  const std::string old = "polar\r\nvp\r\nVRP\r\n" + std::string(8192, 'p') + "\r\ndat\r\n";
  writeFile("config.dat", old);
  int status = 0;
  {
    const support::FileSizeLimit limit(4096);
    status = run("cxq", "short.out");
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors(), "Disco pieno in configure\n");
  EXPECT_EQ(contentOf("config.dat"), old);
  EXPECT_EQ(entries(), (std::set<std::string>{"config.dat", "short.out"}));
}

}  // namespace
}  // namespace lobedeck
