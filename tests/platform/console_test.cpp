/*
 * Tests of the platform console, driven through headless sessions whose screens are read back as
 * pixels, cells and row texts. They cover screen modes and their geometry, text drawn in the VGA
 * fonts, cursor movement, tab zones, scrolling inside a text window, viewports, world windows,
 * clipping and line and circle drawing. They also cover key polling, line and integer prompts,
 * failure reports with the routine they arose in, printer output and typed PC text turned into
 * UTF-8. Tests that loop over cases build a fresh session for each case. SlowKeys and the support
 * HintLog act as front ends, so a test can count polls and record which pointer keys each wait
 * offered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/detail/fonts.h"
#include "platform/headless/headless.h"
#include "platform/services.h"
#include "tests/support/failure.h"
#include "tests/support/hint_log.h"
#include "tests/support/program_run.h"

namespace platform {
namespace {

// A keyboard on which nothing is pressed until the keys of a script come.
class SlowKeys : public FrontEnd {
 public:
  // Hands out the script's keys in order, but only on even-numbered polls. Once all keys are
  // given, the next even poll throws SessionEnded. With the script "x", poll 1 finds nothing and
  // poll 2 gives 'x'.
  explicit SlowKeys(std::vector<Key> keys) : keys_(std::move(keys)) {}
  Key pollKey(const Screen&) override {
    ++polls;
    if (polls % 2 == 1) return {};  // every other poll finds no key
    if (next_ == keys_.size()) throw SessionEnded{};
    return keys_[next_++];
  }
  // Counts every call, whether or not it found a key, so a test can check how many polls a read
  // took.
  int polls = 0;

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

// value() throws if the script does not parse, so a mistyped script fails the test at once instead
// of running with no keys.
std::vector<Key> keysOf(std::string_view script) {
  return headless::parseKeyScript(script).value();
}

// Counts the pixels of exactly this colour index over the whole buffer; the tests use it to check
// fills and how many pixels a line or circle lit.
int countColour(const Screen& screen, int colour) {
  return static_cast<int>(std::count(screen.pixels.begin(), screen.pixels.end(), colour));
}

// Dirties every piece of console state in plot mode first: colours, text window, viewport, world
// window and a written row. It then switches to the case's mode and checks all of that was reset.
// The pixel buffer is width times height and all colour 0, the cursor is at 1,1, the foreground is
// the mode's default (7 in text, 15 in the graphic modes) and the background is 0.
TEST(Console, SelectingAModeSetsItsGeometryAndResetsEverything) {
  struct Case {
    ScreenMode mode;
    int width, height, columns, rows, foreground;
  };
  for (const Case& c :
       {Case{ScreenMode::text, 640, 400, 80, 25, 7}, Case{ScreenMode::plot, 640, 480, 80, 30, 15},
        Case{ScreenMode::view, 640, 350, 80, 43, 15}}) {
    headless::Session session({});
    Console& console = session.console();
    console.setMode(ScreenMode::plot);
    console.setColours(4, 2);
    console.setTextWindow(5, 6);
    console.setViewport(10, 10, 20, 20);
    console.setWorldWindow(0, 0, 1, 1);
    console.writeLine("text");
    console.setMode(c.mode);
    const Screen& s = console.screen();
    EXPECT_EQ(s.geometry.width, c.width);
    EXPECT_EQ(s.geometry.height, c.height);
    EXPECT_EQ(s.geometry.columns, c.columns);
    EXPECT_EQ(s.geometry.rows, c.rows);
    EXPECT_EQ(s.pixels.size(), static_cast<std::size_t>(c.width * c.height));
    EXPECT_EQ(countColour(s, 0), c.width * c.height);
    EXPECT_EQ(s.rowText(5), "");
    EXPECT_EQ(console.cursorRow(), 1);
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(console.foreground(), c.foreground);
    EXPECT_EQ(console.background(), 0);
    // The last text row scrolls: the text window covers all rows again.
    console.locate(c.rows, 1);
    console.writeLine("bottom");
    EXPECT_EQ(s.rowText(c.rows - 1), "bottom");
    if (c.mode != ScreenMode::text) {
      // Viewport and world window are the whole screen in pixels again.
      console.drawPoint({static_cast<double>(c.width - 1), static_cast<double>(c.height - 1)}, 9);
      // In plot mode this is pixel (639, 479), the far corner, which a leftover 20-pixel viewport
      // from setViewport(10, 10, 20, 20) would have clipped away.
      EXPECT_EQ(console.pixel(c.width - 1, c.height - 1), 9);
    }
  }
}

// A cell height of 8 selects the 8-row VGA font, otherwise the 16-row one. Rows and columns count
// from 1, so the cell at row 3, column 5 starts at pixel x = 4 * 8 = 32 and y = 2 * cellHeight.
TEST(Console, TextIsDrawnWithTheFontOfTheModeInItsColours) {
  for (const ScreenMode mode : {ScreenMode::text, ScreenMode::plot, ScreenMode::view}) {
    headless::Session session({});
    Console& console = session.console();
    console.setMode(mode);
    console.setColours(14, 1);
    console.locate(3, 5);
    console.write("A");
    const Screen& s = console.screen();
    const int cellHeight = s.geometry.cellHeight;
    const std::uint8_t* glyph =
        cellHeight == 8 ? detail::vgaFont8[int{'A'}] : detail::vgaFont16[int{'A'}];
    int lit = 0;
    for (int y = 0; y < cellHeight; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Bit 7 is the glyph row's leftmost pixel, so column x is tested with mask 0x80 >> x; set
        // bits must show foreground 14, clear bits background 1.
        const bool on = glyph[y] & (0x80 >> x);
        lit += on;
        EXPECT_EQ(s.pixel(4 * 8 + x, 2 * cellHeight + y), on ? 14 : 1);
      }
    }
    // Requiring some lit pixels keeps the loop from passing on a blank glyph, where every pixel
    // would simply match the background.
    EXPECT_GT(lit, 10);
    const Cell& cell = s.cell(3, 5);
    EXPECT_EQ(cell.character, 'A');
    EXPECT_EQ(cell.foreground, 14);
    EXPECT_EQ(cell.background, 1);
  }
}

// write leaves the cursor on the same row after the text, while writeLine moves it to column 1 of
// the next row.
TEST(Console, WritingMovesTheCursorAndWrapsAfterTheLastColumn) {
  headless::Session session({});
  Console& console = session.console();
  console.write("abc");
  EXPECT_EQ(console.cursorColumn(), 4);
  console.writeLine("d");
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.cursorColumn(), 1);
  // Eighty characters fill the row; the line end then moves down only once.
  console.writeLine(std::string(80, 'x'));
  EXPECT_EQ(console.cursorRow(), 3);
  // From row 3, column 1, the first 80 characters fill row 3 and the 81st wraps to column 1 of row
  // 4, so row 4 holds only "y". Row 1 still holds "abcd", written by write followed by writeLine.
  console.write(std::string(81, 'y'));
  EXPECT_EQ(console.screen().rowText(4), "y");
  EXPECT_EQ(console.screen().rowText(1), "abcd");
}

// Zones start at columns 1 + 14k (1, 15, 29, ..., 71), and nextZone moves to the next start after
// the cursor: 14 goes to 15, and 15 goes to 29. From 71 or 80 no later zone fits on the 80-column
// row, so the cursor moves to column 1 of row 2.
TEST(Console, TabZonesStartEveryFourteenColumns) {
  struct Case {
    int from;
    int zone;
    int row;
  };
  for (const Case& c : {Case{1, 15, 1}, Case{14, 15, 1}, Case{15, 29, 1}, Case{57, 71, 1},
                        Case{71, 1, 2}, Case{80, 1, 2}}) {
    headless::Session session({});
    Console& console = session.console();
    console.locate(1, c.from);
    console.nextZone();
    EXPECT_EQ(console.cursorColumn(), c.zone) << "from " << c.from;
    EXPECT_EQ(console.cursorRow(), c.row) << "from " << c.from;
  }
}

// setTextWindow(3, 5) puts the cursor on row 3. After "three" and again after "four" the window
// scrolls, pushing out "one" and "two" and leaving row 5 empty with the cursor on it. Rows 1 and
// 8, outside the window, keep their text.
TEST(Console, TheTextWindowConfinesScrolling) {
  for (const ScreenMode mode : {ScreenMode::text, ScreenMode::view}) {
    headless::Session session({});
    Console& console = session.console();
    console.setMode(mode);
    console.locate(1, 1);
    console.write("above");
    console.locate(8, 1);
    console.write("below");
    console.setTextWindow(3, 5);
    EXPECT_EQ(console.cursorRow(), 3);
    for (const char* line : {"one", "two", "three", "four"}) console.writeLine(line);
    const Screen& s = console.screen();
    EXPECT_EQ(s.rowText(1), "above");
    EXPECT_EQ(s.rowText(2), "");
    EXPECT_EQ(s.rowText(3), "three");
    EXPECT_EQ(s.rowText(4), "four");
    EXPECT_EQ(s.rowText(5), "");
    EXPECT_EQ(s.rowText(8), "below");
    EXPECT_EQ(console.cursorRow(), 5);
    // The pixels moved with the text: row 3 now shows the glyphs of "three".
    const int h = s.geometry.cellHeight;
    const std::uint8_t* t = h == 8 ? detail::vgaFont8[int{'t'}] : detail::vgaFont16[int{'t'}];
    for (int y = 0; y < h; ++y) {
      // Only column 0 of the row-3 cell is checked, so only bit 7 of each glyph row of 't'
      // matters; clear bits show background 0, left by the mode change.
      EXPECT_EQ(s.pixel(0, 2 * h + y), (t[y] & 0x80) ? console.foreground() : 0);
    }
  }
}

TEST(Console, ClearingTheViewportFillsItAndClearsTheTextCellsItTouches) {
  headless::Session session({});
  Console& console = session.console();
  console.setMode(ScreenMode::view);
  for (int row = 1; row <= 6; ++row) {
    console.locate(row, 1);
    console.write("0123456789");
  }
  // Pixels 10 to 29 take fill colour 8 and the pixels just outside (9 and 30 are checked) take 12.
  // In view mode cells are 8 pixels high, so the text cells under pixels 8 to 31 are blanked.
  console.setViewport(10, 10, 29, 29, 8, 12);
  const Screen& s = console.screen();
  // Cells of rows 2 to 4 and columns 2 to 4 (pixels 8 to 31) are touched.
  EXPECT_EQ(s.rowText(1), "0123456789");
  EXPECT_EQ(s.rowText(2), "0   456789");
  EXPECT_EQ(s.rowText(4), "0   456789");
  EXPECT_EQ(s.rowText(5), "0123456789");
  EXPECT_EQ(s.pixel(10, 10), 8);
  EXPECT_EQ(s.pixel(29, 29), 8);
  EXPECT_EQ(s.pixel(9, 9), 12);
  EXPECT_EQ(s.pixel(30, 20), 12);
  console.setColours(15, 3);
  // clearViewport fills with the current background, 3 here, not the 8 given to setViewport, and
  // leaves the colour 12 around the viewport alone.
  console.clearViewport();
  EXPECT_EQ(s.pixel(10, 10), 3);
  EXPECT_EQ(s.pixel(9, 9), 12);
}

// The same line drawn under a world window given with its corners in either order gives identical
// pixels, so setWorldWindow orders the corners itself. World (-10,-5) to (10,5) maps onto viewport
// pixels 10..450 by 10..290 with y pointing up. So (-10,-5) lands on (10, 290) and (0,0) on the
// middle, ((10+450)/2, (10+290)/2) = (230, 150).
TEST(Console, AWorldWindowIsOrderedAndMapsOntoTheViewport) {
  auto draw = [](double x1, double y1, double x2, double y2) {
    // The session is returned by pointer so that its screen stays alive after the lambda and the
    // two results can be compared.
    auto session = std::make_unique<headless::Session>(std::vector<Key>{});
    Console& console = session->console();
    console.setMode(ScreenMode::view);
    console.setViewport(10, 10, 450, 290);
    console.setWorldWindow(x1, y1, x2, y2);
    console.drawLine({-10, -5}, {0, 0}, 14);
    return session;
  };
  const auto ordered = draw(-10, -5, 10, 5);
  const auto reversed = draw(10, 5, -10, -5);
  EXPECT_EQ(ordered->screen().pixels, reversed->screen().pixels);
  // The lower left corner is the viewport's bottom left pixel, the centre its middle.
  EXPECT_EQ(ordered->screen().pixel(10, 290), 14);
  EXPECT_EQ(ordered->screen().pixel(230, 150), 14);
  // (231, 149) is one pixel up and to the right of the centre; it stays unlit, so the line stops
  // at (0,0).
  EXPECT_EQ(ordered->screen().pixel(231, 149), 0);
}

TEST(Console, AWorldWindowWithoutWidthOrHeightIsAnIllegalFunctionCall) {
  const double nan = std::nan("");
  struct Case {
    double x1, y1, x2, y2;
  };
  // The cases have zero width, zero height, both, a NaN corner, or a width that overflows to
  // infinity (1.7e308 - (-1.7e308) exceeds the largest double); each must raise an illegal
  // function call.
  for (const Case& c : {Case{1, 0, 1, 5}, Case{0, 2, 5, 2}, Case{0, 0, 0, 0}, Case{nan, 0, 1, 1},
                        Case{-1.7e308, 0, 1.7e308, 1}}) {
    headless::Session session({});
    Console& console = session.console();
    console.setMode(ScreenMode::plot);
    EXPECT_FAILURE(console.setWorldWindow(c.x1, c.y1, c.x2, c.y2), FailureKind::illegalFunctionCall,
                   "");
  }
}

// The viewport spans pixels 100 to 199 on both axes. The horizontal line keeps 100 pixels at y
// 150, but only 99 stay colour 14, because the vertical line at x 150, drawn later, takes the
// crossing. The vertical line from -1e9 to 1e9 clips down to its 100 pixels, and the line wholly
// outside draws nothing.
TEST(Console, LinesAreClippedAtTheViewportEdges) {
  headless::Session session({});
  Console& console = session.console();
  console.setMode(ScreenMode::plot);
  console.setViewport(100, 100, 199, 199);
  console.drawLine({0, 150}, {639, 150}, 14);     // across
  console.drawLine({150, -1e9}, {150, 1e9}, 13);  // far beyond the screen
  console.drawLine({300, 300}, {400, 400}, 12);   // wholly outside
  const Screen& s = console.screen();
  EXPECT_EQ(s.pixel(99, 150), 0);
  EXPECT_EQ(s.pixel(100, 150), 14);
  EXPECT_EQ(s.pixel(199, 150), 14);
  EXPECT_EQ(s.pixel(200, 150), 0);
  EXPECT_EQ(s.pixel(150, 99), 0);
  EXPECT_EQ(s.pixel(150, 100), 13);
  EXPECT_EQ(s.pixel(150, 199), 13);
  EXPECT_EQ(s.pixel(150, 200), 0);
  EXPECT_EQ(countColour(s, 14), 99);  // the crossing pixel went to the later line
  EXPECT_EQ(countColour(s, 13), 100);
  EXPECT_EQ(countColour(s, 12), 0);
}

TEST(Console, LinesJoinTheirRoundedEndsPixelByPixel) {
  headless::Session session({});
  Console& console = session.console();
  console.setMode(ScreenMode::plot);
  // Halves round to the even neighbour: 20.5 gives 20 and 25.5 gives 26. The line is 10 wide and 5
  // high, so it steps along x and lights one pixel in each of the 11 columns.
  console.drawLine({10.4, 20.6}, {20.5, 25.5}, 15);  // ends (10, 21) and (20, 26)
  const Screen& s = console.screen();
  EXPECT_EQ(s.pixel(10, 21), 15);
  EXPECT_EQ(s.pixel(20, 26), 15);
  EXPECT_EQ(countColour(s, 15), 11);  // one pixel per column
  for (int x = 10; x <= 20; ++x) {
    int inColumn = 0;
    for (int y = 0; y < 480; ++y) inColumn += s.pixel(x, y) == 15;
    EXPECT_EQ(inColumn, 1) << x;
  }
  // A zero-length line still lights its single pixel.
  console.drawLine({5, 5}, {5, 5}, 9);
  EXPECT_EQ(s.pixel(5, 5), 9);
  EXPECT_EQ(countColour(s, 9), 1);
}

TEST(Console, CirclesAreRoundInThePlotMode) {
  headless::Session session({});
  Console& console = session.console();
  console.setMode(ScreenMode::plot);
  // A radius of 200 must reach exactly 200 pixels across and 200 up from the centre. Every lit
  // pixel must lie within half a pixel of the radius, and more than 1100 must be lit, against
  // about 1257 for 2 pi times 200.
  console.drawCircle({320, 240}, 200, 5);
  const Screen& s = console.screen();
  for (const auto& [x, y] : {std::pair{520, 240}, {120, 240}, {320, 40}, {320, 440}}) {
    EXPECT_EQ(s.pixel(x, y), 5) << x << "," << y;
  }
  int lit = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (s.pixel(x, y) != 5) continue;
      ++lit;
      EXPECT_NEAR(std::hypot(x - 320, y - 240), 200.0, 0.5) << x << "," << y;
    }
  }
  EXPECT_GT(lit, 1100);  // about 2 pi r pixels
}

TEST(Console, ReadingBackOutsideTheScreenGivesNoColour) {
  headless::Session session({});
  Console& console = session.console();
  console.setMode(ScreenMode::view);
  // The view screen is 640 by 350, so these points lie just off each side; they read as noColour,
  // while the last pixel inside, (639, 349), reads the cleared colour 0.
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {640, 0}, {0, 350}, {-27, 100}}) {
    EXPECT_EQ(console.pixel(x, y), noColour) << x << "," << y;
  }
  EXPECT_EQ(console.pixel(639, 349), 0);
}

TEST(Console, GraphicsInTheTextModeAreAnIllegalFunctionCall) {
  headless::Session session({});
  Console& console = session.console();
  // A new session starts in text mode, so graphics calls fail before any mode is set.
  EXPECT_FAILURE(console.drawLine({0, 0}, {1, 1}, 1), FailureKind::illegalFunctionCall, "");
  EXPECT_FAILURE(console.setViewport(0, 0, 10, 10), FailureKind::illegalFunctionCall, "");
}

TEST(Console, ReadingAKeyNeverWaits) {
  SlowKeys keys(keysOf("x"));
  PrinterPort printer;
  Console console(keys, printer);
  // SlowKeys finds nothing on poll 1, so readKey returns an unpressed key at once. waitKey then
  // polls again and gets 'x' on poll 2, which makes two polls in all.
  EXPECT_FALSE(console.readKey().pressed());
  EXPECT_EQ(console.waitKey(), Key::character('x'));
  EXPECT_EQ(keys.polls, 2);
}

TEST(Console, PointerKeysAreOfferedForTheWaitThatNamesThemOnly) {
  const PointerKeys& offered = support::letterPointerKeys;
  support::HintLog log(keysOf("abc"));
  PrinterPort printer;
  Console console(log, printer);
  // HintLog records the offer of each read. Plain waitKey and readKey offer no pointer keys, and
  // waitKey(offered) offers them. The script runs out on the fourth and fifth reads, which throw,
  // yet both still log their offer, giving five entries.
  EXPECT_EQ(console.waitKey(), Key::character('a'));
  EXPECT_EQ(console.waitKey(offered), Key::character('b'));
  EXPECT_EQ(console.readKey(), Key::character('c'));
  // Withdrawn also when the session ends during the wait.
  EXPECT_THROW(console.waitKey(offered), SessionEnded);
  EXPECT_THROW(console.readKey(), SessionEnded);
  const std::vector<std::optional<PointerKeys>> offers{std::nullopt, offered, std::nullopt, offered,
                                                       std::nullopt};
  EXPECT_EQ(log.offers, offers);
}

// The front end hears the text of the notes on the file whenever it changes,
// the notes in their fixed order whatever the order they came in.
TEST(Console, NotesOnTheFileComposeInTheirOrder) {
  support::HintLog log(keysOf(""));
  PrinterPort printer("/dev/null");
  Console console(log, printer);
  // Each change logs the composed text, with the notes always ordered solution failed, reload
  // failed, Home: fit. Setting a note that is already set (the second outsideView true) or
  // clearing one already clear (the last reloadFailed false) logs nothing, so eight calls give six
  // texts.
  console.noteFile(FileNote::outsideView, true);
  console.noteFile(FileNote::outsideView, true);
  console.noteFile(FileNote::reloadFailed, true);
  console.noteFile(FileNote::solutionFailed, true);
  console.noteFile(FileNote::reloadFailed, false);
  console.noteFile(FileNote::solutionFailed, false);
  console.noteFile(FileNote::outsideView, false);
  console.noteFile(FileNote::reloadFailed, false);
  EXPECT_EQ(log.notes,
            (std::vector<std::string>{"Home: fit", "reload failed, Home: fit",
                                      "NEC's solution failed, reload failed, Home: fit",
                                      "NEC's solution failed, Home: fit", "Home: fit", ""}));
}

TEST(Console, ALinePromptEchoesAndTakesOneItem) {
  struct Case {
    const char* keys;
    const char* reply;
    const char* screen;  // rows 1 to 3
  };
  const Case cases[] = {
      {"dipole.out{ENTER}", "dipole.out", "Name? dipole.out\n\n\n"},
      {"  spaced  {ENTER}", "spaced", "Name?   spaced\n\n\n"},
      {"\"a,b\"{ENTER}", "a,b", "Name? \"a,b\"\n\n\n"},
      {"{ENTER}", "", "Name?\n\n\n"},
      {"abx{BS}c{ENTER}", "abc", "Name? abc\n\n\n"},
      {"a,b{ENTER}c{ENTER}", "c", "Name? a,b\nRedo from start\nName? c\n"},
  };
  // The reply drops surrounding blanks and quotes, while the echo keeps what was typed, and {BS}
  // deletes the x. An unquoted comma makes two items, which this prompt rejects with "Redo from
  // start" on the next row before asking again.
  for (const Case& c : cases) {
    headless::Session session(keysOf(c.keys));
    EXPECT_EQ(session.console().promptLine("Name"), c.reply) << c.keys;
    std::string rows;
    for (int row = 1; row <= 3; ++row) rows += session.screen().rowText(row) + "\n";
    EXPECT_EQ(rows, c.screen) << c.keys;
  }
}

TEST(Console, AnIntegerPromptAsksUntilItGetsAWholeNumber) {
  struct Case {
    const char* keys;
    std::int16_t value;
    int retries;
  };
  const Case cases[] = {
      {"12{ENTER}", 12, 0},
      {" -7 {ENTER}", -7, 0},
      {"{ENTER}", 0, 0},
      {"32767{ENTER}", 32767, 0},
      {"-32768{ENTER}", -32768, 0},
      {"abc{ENTER}5{ENTER}", 5, 1},
      {"32768{ENTER}1.5{ENTER}2,3{ENTER}4{ENTER}", 4, 3},
  };
  for (const Language language : {Language::english, Language::italian}) {
    const std::string retry =
        language == Language::italian ? "Ricominciare da capo" : "Redo from start";
    // Replies must fit a signed 16-bit value: 32767 and -32768 are taken, and an empty reply gives
    // 0. 32768, 1.5, "2,3" and "abc" are each rejected with one retry line in the session's
    // language. The prompt's text with "?" must start the screen.
    for (const Case& c : cases) {
      headless::Session session(keysOf(c.keys));
      session.console().setLanguage(language);
      EXPECT_EQ(session.console().promptInteger("Enter segment number"), c.value) << c.keys;
      const std::string text = headless::screenText(session.screen());
      int retries = 0;
      for (std::size_t at = text.find(retry); at != std::string::npos;
           at = text.find(retry, at + 1)) {
        ++retries;
      }
      EXPECT_EQ(retries, c.retries) << c.keys;
      EXPECT_EQ(text.rfind("Enter segment number?", 0), 0u);
    }
  }
}

TEST(Console, TheFailureReportGoesToTheScreenAndTheErrorStream) {
  struct Case {
    Language language;
    FailureKind kind;
    const char* text;
    int status;
  };
  const Case cases[] = {
      {Language::italian, FailureKind::inputPastEnd, "Input oltre la fine del file in readPattern",
       1},
      {Language::english, FailureKind::subscriptOutOfRange, "Subscript out of range in readPattern",
       1},
      {Language::english, FailureKind::stop, "STOP in readPattern", 0},
      {Language::italian, FailureKind::diskFull, "Disco pieno in readPattern", 1},
  };
  for (const Case& c : cases) {
    headless::ScriptedKeys keys({});
    support::ConsoleOn session(keys);
    session.console().setLanguage(c.language);
    session.console().write("loading");
    std::optional<Failure> failure;
    try {
      // The Routine is alive when the Failure is constructed, so the report names readPattern.
      // STOP returns status 0 and the other kinds 1. The text goes to the error stream and onto
      // the row below "loading", leaving the cursor on row 3.
      const Routine routine{"readPattern"};
      throw Failure(c.kind);
    } catch (const Failure& f) {
      failure = f;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(reportFailure(session.console(), *failure), c.status);
    EXPECT_EQ(session.errors(), std::string(c.text) + "\n");
    EXPECT_EQ(session.console().screen().rowText(1), "loading");
    EXPECT_EQ(session.console().screen().rowText(2), c.text);
    EXPECT_EQ(session.console().cursorRow(), 3);
  }
}

// Routines nest by scope: a Failure takes where() from the innermost Routine alive when it is
// built, and after the inner one ends, from the outer.
TEST(Console, ARoutineNamesWhereAFailureArose) {
  EXPECT_STREQ(Routine::current(), "");
  const Routine outer{"outer"};
  {
    const Routine inner{"inner"};
    EXPECT_EQ(Failure(FailureKind::overflow).where(), "inner");
  }
  EXPECT_EQ(Failure(FailureKind::overflow).where(), "outer");
}

TEST(Console, ThePrinterPortPassesBytesUnchangedAndReportsAFailedWrite) {
  const std::string path = testing::TempDir() + "printer.prn";
  std::remove(path.c_str());
  {
    // The block ends the session before the file is read back, so the file holds both prints of
    // the seven bytes, with the zero, escape and 255 bytes passed unchanged.
    headless::Session session({}, path);
    const std::uint8_t bytes[] = {27, 51, 6, 13, 10, 0, 255};
    EXPECT_TRUE(session.console().print(bytes));
    EXPECT_TRUE(session.console().print(bytes));
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<std::uint8_t> read(32);
  read.resize(std::fread(read.data(), 1, read.size(), f));
  std::fclose(f);
  EXPECT_EQ(read,
            (std::vector<std::uint8_t>{27, 51, 6, 13, 10, 0, 255, 27, 51, 6, 13, 10, 0, 255}));
  // Writing to /dev/full fails on the write, and a file in a folder that does not exist fails to
  // open; both make print return false.
  headless::Session full({}, "/dev/full");
  const std::uint8_t byte[] = {1};
  EXPECT_FALSE(full.console().print(byte));
  headless::Session missing({}, "/nonexistent/folder/LPT1.PRN");
  EXPECT_FALSE(missing.console().print(byte));
}

// Names typed at a prompt come in the PC's characters; files on disk are
// named in UTF-8.
TEST(Console, TypedTextIsTurnedIntoUtf8) {
  const struct {
    std::string_view typed;
    std::string_view utf8;
  } cases[] = {
      {"dipole.out", "dipole.out"},
      {"d\xA1polo.out", "d\xC3\xADpolo.out"},        // i acute
      {"\x80\x9A\xE1", "\xC3\x87\xC3\x9C\xC3\x9F"},  // C cedilla, U umlaut, sharp s
      {"\xE3\xF8", "\xCF\x80\xC2\xB0"},              // pi, degree sign
      {"\xC9\xFE", "\xE2\x95\x94\xE2\x96\xA0"},      // box corner, square
      {"", ""},
  };
  // Each typed byte from the PC's character set becomes its UTF-8 form; plain ASCII passes through
  // unchanged, higher bytes become two- or three-byte sequences.
  for (const auto& c : cases) EXPECT_EQ(utf8FromPcText(c.typed), c.utf8) << c.typed;
}

}  // namespace
}  // namespace platform
