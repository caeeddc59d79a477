#pragma once
// The PC console in software: screen modes, text output with a cursor and a
// text window, graphics with a viewport and a world window, the polled
// keyboard and the prompts. Exact and deterministic; a front end shows the
// screen and supplies the keys.

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/error_stream.h"
#include "platform/failure.h"
#include "platform/filewatch.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace platform {

// What a front end does: show the screen and listen to the keyboard; and
// draw the screen as a picture file, as its PrintScreen does.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows the screen when it changed since the last call and returns the
  // next key, or no key. It may wait a moment for one, so that a program
  // polling in a loop stays idle. Throws SessionEnded when no key will ever
  // come (the window was closed, the key script is used up).
  virtual Key pollKey(const Screen& screen) = 0;
  // As pollKey, but it may sleep until a key comes or, where `wakeDescriptor`
  // is one (not -1), until that descriptor has something to read; it may
  // also come back without a key at any time. A front end that cannot sleep
  // so polls.
  virtual Key waitKey(const Screen& screen, int /*wakeDescriptor*/) { return pollKey(screen); }

  // Hints that a front end may use and others ignore. The file the program
  // works on, as the user named it, once it is known.
  virtual void nameFile(std::string_view /*fileName*/) {}
  // The keys that pointer gestures stand for during the polls that follow,
  // or none (nullptr): gestures then do nothing.
  virtual void offerPointerKeys(const PointerKeys* /*keys*/) {}
  // The notes on that file ("reload failed, Home: fit"), or none (empty).
  virtual void noteFile(std::string_view /*notes*/) {}
  // Which of its views of that file the program shows, where it has more
  // than one ("cards as written"), or none (empty).
  virtual void nameView(std::string_view /*view*/) {}
  // The part of that file shown ("28.500 MHz (3 of 5)", one frequency of a
  // listing of several), or none (empty).
  virtual void namePart(std::string_view /*part*/) {}

  // The screen as the bytes of a PNG file, in its own pixels; empty where
  // the front end draws no pictures.
  virtual std::string pngPicture(const Screen& /*screen*/) { return {}; }
};

// Notes on the file the program works on, each on or off; a front end shows
// those that are on beside the file's name (fileNotesText).
enum class FileNote {
  solutionFailed,  // the listing's currents are not numbers
  reloadFailed,    // the file was saved, and what it holds cannot be shown
  outsideView,     // part of the structure lies outside the picture
};

// The notes that are on, as a front end shows them: in the order above,
// separated by ", ", empty when none is.
using FileNotes = std::bitset<3>;
std::string fileNotesText(const FileNotes& notes);

// Thrown by a front end when the session is over; the programs let it pass.
struct SessionEnded {};

struct Point {
  double x = 0;
  double y = 0;
};

// Clips the segment from-to to the box [left, right] x [top, bottom]; false
// when nothing of it lies inside.
bool clipSegment(Point& from, Point& to, double left, double top, double right, double bottom);

// Text typed at a prompt, in the PC's character set (code page 437), in
// UTF-8, as the names of files on disk are written.
std::string utf8FromPcText(std::string_view text);

class Console {
 public:
  // Lines for standard error go to `errors`.
  Console(FrontEnd& frontEnd, PrinterPort& printer, ErrorStream& errors = standardError());

  const Screen& screen() const { return screen_; }
  Language language() const { return language_; }
  ErrorStream& errors() const { return errors_; }
  void setLanguage(Language language) { language_ = language; }

  // Modes

  // Selects a mode: clears the screen, homes the cursor, resets the colours,
  // the text window, the viewport and the world window.
  void setMode(ScreenMode mode);
  ScreenMode mode() const { return screen_.mode; }

  // Text

  // Text colours (background 0-7 in the text mode).
  void setColour(int foreground);
  void setColours(int foreground, int background);
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  // Clears the whole screen (cursor to the top of the text window), or the
  // viewport of a graphics mode; both fill with the background colour.
  void clearScreen();
  void clearViewport();

  // Cursor at (row, column), both from 1.
  void locate(int row, int column);
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }

  // Text at the cursor, leaving the cursor behind it or ending the line
  // (column 1 of the next row, scrolling the text window on its last row).
  void write(std::string_view text);
  void writeLine(std::string_view text = {});

  // Moves the cursor to the next 14-column tab zone (columns 1, 15, 29,
  // ...), to the next row when no zone is left on this one.
  void nextZone();

  // Text window of rows top to bottom (the cursor goes to its top row).
  void setTextWindow(int top, int bottom);
  void resetTextWindow();

  // Graphics

  // Graphics viewport in pixels, corners included; an optional fill paints
  // it (and clears the text cells it touches), an optional border is drawn
  // around it.
  void setViewport(int x1, int y1, int x2, int y2, std::optional<int> fill = {},
                   std::optional<int> border = {});
  void resetViewport();

  // World window mapped onto the viewport, y growing upwards; corners are
  // ordered. No width or height is "Illegal function call".
  void setWorldWindow(double x1, double y1, double x2, double y2);
  void resetWorldWindow();

  // Lines, points and circle outlines, in world coordinates when a world
  // window is set, else in screen pixels; clipped to the viewport.
  void drawLine(Point from, Point to, int colour);
  void drawPoint(Point at, int colour);
  void drawCircle(Point centre, double radiusPixels, int colour);

  // Colour of the screen pixel (x, y), or noColour outside the screen.
  int pixel(int x, int y) const { return screen_.pixel(x, y); }

  // Keys

  // A key without waiting: no key, a character or an extended key.
  Key readKey();
  // Waits until a key arrives.
  Key waitKey();
  // As waitKey, pointer gestures standing for `pointerKeys` meanwhile.
  Key waitKey(const PointerKeys& pointerKeys);
  // As waitKey(pointerKeys), or Key::fileChanged() when the file `followed`
  // watches has changed (FileWatch::changed) or a key script says so.
  Key waitKey(const PointerKeys& pointerKeys, FileWatch& followed);

  // The file the program works on, as the user named it (a window shows it
  // in its title), the notes on it (the front end is told the text of the
  // notes, fileNotesText, whenever it changes) and the part of it shown, or
  // none.
  void nameFile(std::string_view fileName) { frontEnd_.nameFile(fileName); }
  void noteFile(FileNote note, bool on);
  // The view of the file that the program shows (a window names it in its
  // title after the file).
  void nameView(std::string_view view) { frontEnd_.nameView(view); }
  void namePart(std::string_view part) { frontEnd_.namePart(part); }

  // The screen as a PNG file's bytes, as the front end draws it (replay's
  // --png, the window's PrintScreen); empty where it draws none.
  std::string pngPicture() { return frontEnd_.pngPicture(screen_); }

  // Prompts

  // The prompt and "? ", the reply echoed until Enter; returns the reply as
  // one text item. A comma outside quotes asks again after the retry
  // message.
  std::string promptLine(std::string_view prompt);
  // As promptLine, for a whole number from -32768 to 32767.
  std::int16_t promptInteger(std::string_view prompt);

  // The printer

  // Raw bytes to the printer port; false when the write failed. The bytes
  // printed between startPrintJob and endPrintJob are one job, which a
  // printer file holds whole or not at all.
  bool print(std::span<const std::uint8_t> bytes);
  void startPrintJob();
  void endPrintJob();

 private:
  struct WorldWindow {
    double x1, y1, x2, y2;
  };

  void requireGraphics() const;
  void touch() { ++screen_.version; }
  void putCharacter(std::uint8_t c);
  void drawCell(int row, int column);
  void newLine();
  void scrollTextWindow();
  void fillRectangle(int x1, int y1, int x2, int y2, int colour);
  void clearCellsTouching(int x1, int y1, int x2, int y2);
  Point toPixels(Point p) const;
  void plot(int x, int y, int colour);
  std::string readReply();
  void writeRetryMessage();

  FrontEnd& frontEnd_;
  PrinterPort& printer_;
  ErrorStream& errors_;
  Language language_ = Language::english;
  Screen screen_;
  int foreground_ = colour::lightGrey;
  int background_ = colour::black;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int windowTop_ = 1;
  int windowBottom_ = 25;
  int viewX1_ = 0, viewY1_ = 0, viewX2_ = 639, viewY2_ = 399;
  std::optional<WorldWindow> world_;
  FileNotes notes_;
};

}  // namespace platform
