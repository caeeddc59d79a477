// The viewers follow their file: after an edit, the screen is the one a
// fresh start on the new file shows after the same keys; an edit that cannot
// be shown leaves the screen as it was and says why on standard error and in
// the title, and the next edit is tried again.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wirelook_testing.h"

namespace wirelook {
namespace {

namespace fs = std::filesystem;

using Edit = std::function<void()>;

// Keys from a script; at each {RELOAD} the next edit is made first, as an
// editor saving the file would. Each time the notes on the file come to say
// that the reload failed, or no longer say so, that is kept.
class EditingKeys final : public platform::FrontEnd {
 public:
  EditingKeys(std::string_view script, std::vector<Edit> edits)
      : keys_(platform::headless::parseKeyScript(script).value()), edits_(std::move(edits)) {}

  platform::Key pollKey(const platform::Screen& screen) override {
    const platform::Key key = keys_.pollKey(screen);
    if (key == platform::Key::fileChanged()) edits_.at(made_++)();
    return key;
  }
  void noteFile(std::string_view notes) override {
    const bool failed = notes.find("reload failed") != std::string_view::npos;
    if (failed != (!reloadNotes.empty() && reloadNotes.back())) reloadNotes.push_back(failed);
  }
  void namePart(std::string_view part) override { parts.emplace_back(part); }

  std::vector<bool> reloadNotes;  // true: the title says "reload failed"
  std::vector<std::string> parts;

 private:
  platform::headless::ScriptedKeys keys_;
  std::vector<Edit> edits_;
  std::size_t made_ = 0;
};

using support::screenDifference;

// The keys of a script without its {RELOAD}s: what a fresh start is given.
std::string withoutReloads(std::string script) {
  for (auto at = script.find("{RELOAD}"); at != std::string::npos; at = script.find("{RELOAD}")) {
    script.erase(at, 8);
  }
  return script;
}

class Reload : public ProgramTest {
 protected:
  struct EditedRun {
    int status = 0;
    platform::Screen screen;
    std::string errors;
    std::vector<bool> reloadNotes;
  };

  // `program` on the file `name` with `script`, the edits made at its {RELOAD}s.
  EditedRun runEdited(platform::Program program, std::string_view script, std::string_view name,
                      std::vector<Edit> edits) {
    EditingKeys keys(script, std::move(edits));
    const support::ProgramRun run(program, keys, name);
    return {run.status(), run.screen(), run.errors(), keys.reloadNotes};
  }

  // A fresh start of `program` on `lines` written as `name`, given `keys`.
  platform::Screen freshScreen(platform::Program program, const Lines& lines, std::string_view keys,
                               std::string_view name) {
    const std::string path = write(lines, "\n", std::string(name) + ".fresh");
    EXPECT_EQ(run(program, keys, path), 0);
    fs::remove(path);
    return screen();
  }

  // An edit that writes `lines` over the file in place.
  Edit rewrite(const Lines& lines, std::string_view name) {
    return [=, this] { write(lines, "\n", name); };
  }
  // An edit that writes a new file and renames it over the old one.
  Edit replace(const Lines& lines, std::string_view name) {
    return [=, this] {
      write(lines, "\n", "new.tmp");
      fs::rename(folder().path() / "new.tmp", folder().path() / name);
    };
  }
};

const std::string wire1 =
    "GW  1    5       0.0       3.0       0.0       0.0       3.0       4.0      0.01";
const std::string wire2 =
    "GW  2    6       0.0       0.0       1.0       2.0       0.0       1.0      0.02";
const std::string wire3 =
    "GW  3    7       1.0       1.0       1.0       1.0       2.0       1.0      0.03";
const std::string wire4 =
    "GW  4    8      -2.0      -1.0       1.0      -2.0       1.0       1.0      0.04";
const std::string wire2Moved =
    "GW  2    6       0.0       0.0       1.5       2.0       0.0       1.0      0.02";

TEST_F(Reload, TheDeckViewerShowsTheEditedDeckAsAFreshStartWould) {
  const Lines deck = deckOf({wire1, wire2, wire3, wire4});
  struct Case {
    std::string_view what;
    std::string script;  // {RELOAD} where the file changes
    std::vector<Lines> versions;
    bool byRename = false;
  };
  const Case cases[] = {
      {"a coordinate changed",
       "{RIGHT}{PGUP}6+{RELOAD}{UP}l",
       {deckOf({wire1, wire2Moved, wire3, wire4})}},
      {"a wire added",
       "{PGDN}{PGDN}+++{RELOAD}x8",
       {deckOf(
           {wire1, wire2, wire3, wire4,
            "GW  5    3      9.0       9.0       9.0       9.0       9.0      10.0      0.01"})}},
      // Card 4 was highlighted; two cards are left, so the last one is.
      {"wires removed under the highlight", "-{LEFT}{RELOAD}b", {deckOf({wire1, wire2})}},
      {"the highlight typed, then removed", "n4{ENTER}{RELOAD}", {deckOf({wire1, wire3})}},
      {"replaced by a renamed file", "2{DOWN}{RELOAD}s", {deckOf({wire4, wire3, wire2})}, true},
      {"edited twice",
       "{PGUP}{RELOAD}+{RELOAD}0",
       {deckOf({wire1, wire2Moved}), deckOf({wire3, wire1, wire2, wire4})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(deck, "\n", "deck.nec");
    std::vector<Edit> edits;
    for (const Lines& version : c.versions) {
      edits.push_back(c.byRename ? replace(version, "deck.nec") : rewrite(version, "deck.nec"));
    }
    const EditedRun edited = runEdited(wirelook_in::runWirelookIn, c.script, "deck.nec", edits);
    EXPECT_EQ(edited.status, 0);
    EXPECT_EQ(edited.errors, "");
    EXPECT_EQ(edited.reloadNotes, std::vector<bool>{});
    const platform::Screen fresh = freshScreen(wirelook_in::runWirelookIn, c.versions.back(),
                                               withoutReloads(c.script), "deck.nec");
    EXPECT_EQ(screenDifference(edited.screen, fresh), "");
  }
}

// Edits that cannot be shown: the screen stays as it was, the report goes
// to standard error after the file's name, the title says so, and the next
// edit, which mends the file, is shown as a fresh start would show it.
TEST_F(Reload, AnEditThatFailsLeavesThePictureUntilTheNextOne) {
  const Lines deck = deckOf({wire1, wire2, wire3});
  const Lines mended = deckOf({wire3, wire2Moved});
  struct Case {
    std::string_view what;
    Lines broken;
    std::string report;
  };
  const Case cases[] = {
      {"no GE card", {"CE", wire1, wire2}, "deck.nec: Input past end of file in readCardFile\n"},
      {"a tag beyond 16 bits", deckOf({"GW,40000,1,0,0,0,1,1,1,.01"}),
       "deck.nec: Overflow in readCardFile\n"},
      {"every wire at the origin",
       deckOf({"GW  1    5       0.0       0.0       0.0       0.0       0.0       0.0      0.01"}),
       "deck.nec: Illegal function call in applyWindow\n"},
      {"an empty file", {}, "deck.nec: Input past end of file in readCardFile\n"},
  };
  const std::string before = "+{PGUP}{RIGHT}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(deck, "\n", "deck.nec");
    const EditedRun failed = runEdited(wirelook_in::runWirelookIn, before + "{RELOAD}", "deck.nec",
                                       {rewrite(c.broken, "deck.nec")});
    EXPECT_EQ(failed.status, 0);
    EXPECT_EQ(failed.errors, c.report);
    EXPECT_EQ(failed.reloadNotes, std::vector<bool>{true});
    EXPECT_EQ(screenDifference(failed.screen,
                               freshScreen(wirelook_in::runWirelookIn, deck, before, "deck.nec")),
              "");

    write(deck, "\n", "deck.nec");
    const std::string script = before + "{RELOAD}{UP}{RELOAD}-";
    const EditedRun mendedRun =
        runEdited(wirelook_in::runWirelookIn, script, "deck.nec",
                  {rewrite(c.broken, "deck.nec"), rewrite(mended, "deck.nec")});
    EXPECT_EQ(mendedRun.reloadNotes, (std::vector<bool>{true, false}));
    EXPECT_EQ(screenDifference(mendedRun.screen, freshScreen(wirelook_in::runWirelookIn, mended,
                                                             withoutReloads(script), "deck.nec")),
              "");
  }
}

// wirelook-in opened on the segments that its deck builds.
int runExpanded(platform::Console& console, std::string_view commandTail) {
  return wirelook_in::runWirelookIn(console, "--expanded " + std::string(commandTail));
}

// A reload shows the view that was shown, of the edited deck, as a fresh
// start of that view shows it after the same keys (E aside).
TEST_F(Reload, TheDeckViewerKeepsTheViewShown) {
  const Lines deck = deckOf({wire1, wire2, "GM 10 1 0 0 0 0 0 5 0"});
  const Lines edited = deckOf({wire1, wire2Moved, wire3, "GM 10 2 0 0 0 0 0 5 0"});
  struct Case {
    std::string_view what;
    platform::Program program;
    std::string script;
    platform::Program fresh;
    std::string freshKeys;
  };
  const Case cases[] = {
      {"the segments shown", wirelook_in::runWirelookIn, "{RIGHT}E+{RELOAD}+", runExpanded,
       "{RIGHT}++"},
      {"the cards shown again", wirelook_in::runWirelookIn, "{RIGHT}E+E{RELOAD}-",
       wirelook_in::runWirelookIn, "{RIGHT}+-"},
      {"opened on the segments", runExpanded, "{PGUP}n4{ENTER}{RELOAD}", runExpanded,
       "{PGUP}n4{ENTER}"},
      {"opened on the segments, the cards shown", runExpanded, "{PGUP}e{RELOAD}l",
       wirelook_in::runWirelookIn, "{PGUP}l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(deck, "\n", "deck.nec");
    const EditedRun run = runEdited(c.program, c.script, "deck.nec", {rewrite(edited, "deck.nec")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.reloadNotes, std::vector<bool>{});
    EXPECT_EQ(screenDifference(run.screen, freshScreen(c.fresh, edited, c.freshKeys, "deck.nec")),
              "");
  }
}

// An edit whose geometry NEC refuses fails to reload while the segments are
// shown; the cards as written still show it, and E then ends with the
// failure.
TEST_F(Reload, AnEditThatNecRefusesFailsWhereTheSegmentsAreShown) {
  const Lines deck = deckOf({wire1, wire2, "GM 10 1 0 0 0 0 0 5 0"});
  const Lines refused = deckOf({wire1, wire2, "GX 1 0"});
  const std::string report = "Geometry data error in GX card on line 5: it names no plane";

  write(deck, "\n", "deck.nec");
  const EditedRun segments =
      runEdited(runExpanded, "+{RELOAD}", "deck.nec", {rewrite(refused, "deck.nec")});
  EXPECT_EQ(segments.status, 0);
  EXPECT_EQ(segments.errors, "deck.nec: " + report + "\n");
  EXPECT_EQ(segments.reloadNotes, std::vector<bool>{true});
  EXPECT_EQ(screenDifference(segments.screen, freshScreen(runExpanded, deck, "+", "deck.nec")), "");

  write(deck, "\n", "deck.nec");
  const EditedRun cards = runEdited(wirelook_in::runWirelookIn, "+{RELOAD}", "deck.nec",
                                    {rewrite(refused, "deck.nec")});
  EXPECT_EQ(cards.errors, "");
  EXPECT_EQ(cards.reloadNotes, std::vector<bool>{});
  EXPECT_EQ(screenDifference(cards.screen,
                             freshScreen(wirelook_in::runWirelookIn, refused, "+", "deck.nec")),
            "");

  write(deck, "\n", "deck.nec");
  const EditedRun switched = runEdited(wirelook_in::runWirelookIn, "+{RELOAD}E", "deck.nec",
                                       {rewrite(refused, "deck.nec")});
  EXPECT_EQ(switched.status, 1);
  EXPECT_EQ(switched.errors, report + "\n");
}

// The name that the viewer follows comes to lead to what is no regular
// file: the reload fails at once, as for a file that cannot be read, and
// the viewer goes on with its keys; a regular file there again is shown.
TEST_F(Reload, ANameThatLeadsToAPipeADeviceOrAFolderFailsAtOnce) {
  const Lines deck = deckOf({wire1, wire2, wire3});
  const Lines mended = deckOf({wire3, wire2Moved});
  const fs::path followed = folder().path() / "deck.nec";
  const struct {
    std::string_view what;
    Edit edit;
  } cases[] = {
      {"a FIFO nobody writes", [&] { ::mkfifo(followed.c_str(), 0666); }},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", followed); }},
      {"a folder", [&] { fs::create_directory(followed); }},
  };
  const std::string script = "+{PGUP}{RELOAD}{RIGHT}{RELOAD}-";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(followed);
    write(deck, "\n", "deck.nec");
    const Edit becomeSpecial = [&] {
      fs::remove(followed);
      c.edit();
    };
    const Edit mend = [&] {
      fs::remove_all(followed);
      write(mended, "\n", "deck.nec");
    };
    const EditedRun run =
        runEdited(wirelook_in::runWirelookIn, script, "deck.nec", {becomeSpecial, mend});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "deck.nec: File not found in readCardFile\n");
    EXPECT_EQ(run.reloadNotes, (std::vector<bool>{true, false}));
    EXPECT_EQ(screenDifference(run.screen, freshScreen(wirelook_in::runWirelookIn, mended,
                                                       withoutReloads(script), "deck.nec")),
              "");
  }
}

TEST_F(Reload, TheListingViewerFollowsItsListing) {
  const std::vector<ListedSegment> segments = {alongX(0, 0, 0, 5e-3), alongX(1, 0, 0, 8e-3),
                                               alongX(2, 0, 0, 2e-3), alongX(3, 0, 0, 1e-3)};
  std::vector<ListedSegment> stronger = segments;
  stronger[1].amps = 9.5e-3;
  stronger[3].amps = 4e-3;
  const std::vector<ListedSegment> shorter(segments.begin(), segments.begin() + 2);
  struct Case {
    std::string_view what;
    std::string script;
    Lines version;
  };
  const Case cases[] = {
      {"currents changed", "****+{RELOAD}/", listingOf(stronger)},
      {"segments removed under the highlight", "***-{RELOAD}{PGUP}", listingOf(shorter)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(listingOf(segments), "\n", "run.out");
    const EditedRun edited = runEdited(wirelook_out::runWirelookOut, c.script, "run.out",
                                       {rewrite(c.version, "run.out")});
    EXPECT_EQ(edited.errors, "");
    EXPECT_EQ(screenDifference(edited.screen, freshScreen(wirelook_out::runWirelookOut, c.version,
                                                          withoutReloads(c.script), "run.out")),
              "");
  }
  write(listingOf(segments), "\n", "run.out");
  const EditedRun cut = runEdited(wirelook_out::runWirelookOut, "+{RELOAD}", "run.out",
                                  {rewrite(Lines{"  A LISTING CUT SHORT"}, "run.out")});
  EXPECT_EQ(cut.errors, "run.out: Input past end of file in readStructure\n");
  EXPECT_EQ(screenDifference(cut.screen, freshScreen(wirelook_out::runWirelookOut,
                                                     listingOf(segments), "+", "run.out")),
            "");
}

// A listing of several frequencies is read again at the frequency shown, or
// at its last when it holds fewer now; the title follows.
TEST_F(Reload, TheListingViewerKeepsTheFrequencyShown) {
  const support::ListingWriter classic(nec::classicLayout);
  const std::vector<ListedSegment> segments = support::fiveSegmentDipole();
  std::vector<support::SweptFrequency> frequencies = support::threeFrequencies();
  const Lines sweep = classic.sweepListing(segments, frequencies);
  for (support::SweptFrequency& frequency : frequencies) frequency.currentFactor *= 3;
  const Lines stronger = classic.sweepListing(segments, frequencies);
  frequencies.pop_back();
  const Lines fewer = classic.sweepListing(segments, frequencies);
  struct Case {
    std::string_view what;
    Lines version;
    int shown;
    std::string part;
  };
  const Case cases[] = {
      {"currents changed", stronger, 3, "28.500 MHz (3 of 3)"},
      {"a frequency fewer", fewer, 2, "28.250 MHz (2 of 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(sweep, "\n", "sweep.out");
    EditingKeys keys("**F3{ENTER}+{RELOAD}/", {rewrite(c.version, "sweep.out")});
    const support::ProgramRun edited(wirelook_out::runWirelookOut, keys, "sweep.out");
    EXPECT_EQ(edited.errors(), "");
    EXPECT_EQ(keys.reloadNotes, std::vector<bool>{});
    EXPECT_EQ(keys.parts.back(), c.part);
    EXPECT_EQ(
        screenDifference(edited.screen(), freshScreen(wirelook_out::runWirelookOut,
                                                      support::frequencyAlone(c.version, c.shown),
                                                      "**+/", "sweep.out")),
        "");
  }
}

}  // namespace
}  // namespace wirelook
