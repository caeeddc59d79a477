/*
 * Checks how windowTitle builds a window title from a program name, a file name, an optional view,
 * an optional part and an optional note. Only the file's base name is used. Pieces are joined by
 * spaced em dashes, and the note closes the title in parentheses.
 */
#include "platform/title.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// The arguments go as name, file, note, view, part, so this table passes an empty view. A path
// ending in a slash has an empty base name and, like no file at all, leaves the program name
// alone, dropping any part too.
TEST(WindowTitle, TheProgramTheFilesBaseNameThePartShownAndANote) {
  struct Case {
    std::string name, fileName, part, note, title;
  };
  const Case cases[] = {
      {"lobedeck", "", "", "", "lobedeck"},  // no file known yet
      {"lobedeck", "dipole.out", "", "", "lobedeck \u2014 dipole.out"},
      {"wirelook-in", "examples/yagi.nec", "", "", "wirelook-in \u2014 yagi.nec"},
      {"wirelook-out", "/home/ham/my antennas/Quad 2m.OUT", "", "",
       "wirelook-out \u2014 Quad 2m.OUT"},
      {"wirelook-out", "decks/", "", "", "wirelook-out"},
      {"wirelook-in", "yagi.nec", "", "reload failed",
       "wirelook-in \u2014 yagi.nec (reload failed)"},
      {"lobedeck", "runs/sweep.out", "28.500 MHz (3 of 5)", "",
       "lobedeck \u2014 sweep.out \u2014 28.500 MHz (3 of 5)"},
      {"wirelook-out", "sweep.out", "28.500 MHz (3 of 5)", "reload failed",
       "wirelook-out \u2014 sweep.out \u2014 28.500 MHz (3 of 5) (reload failed)"},
      {"lobedeck", "", "28.500 MHz (3 of 5)", "", "lobedeck"},  // a part of no file
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowTitle(c.name, c.fileName, c.note, {}, c.part), c.title) << c.fileName;
  }
  // The part after the view, both before the note.
  EXPECT_EQ(
      windowTitle("wirelook-out", "sweep.out", "reload failed", "segments", "28.500 MHz (3 of 5)"),
      "wirelook-out \u2014 sweep.out \u2014 segments \u2014 28.500 MHz (3 of 5) (reload "
      "failed)");
}

// An empty view adds nothing, so only the note follows the file.
TEST(WindowTitle, TheViewShownAfterTheFileAndBeforeTheNote) {
  struct Case {
    std::string note, view, title;
  };
  const Case cases[] = {
      {"", "cards as written", "wirelook-in \u2014 yagi.nec \u2014 cards as written"},
      {"reload failed", "all 63 segments (E: cards as written)",
       "wirelook-in \u2014 yagi.nec \u2014 all 63 segments (E: cards as written) (reload "
       "failed)"},
      {"reload failed", "", "wirelook-in \u2014 yagi.nec (reload failed)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowTitle("wirelook-in", "decks/yagi.nec", c.note, c.view), c.title) << c.view;
  }
}

}  // namespace
}  // namespace platform
