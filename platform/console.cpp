/*
 * Keeps the console in an in-memory Screen. Text goes into a grid of cells and is drawn at once
 * into the pixel buffer from the VGA fonts. Graphics draw straight into that same buffer, so text
 * and graphics share one picture. Each change bumps the screen's version through touch. setMode
 * sets the colours, cursor, text window, viewport and world window, and the setters change them
 * later. Drawing maps world coordinates through toPixels, clips to the viewport and plots. Keys
 * come only from the front end; the prompts echo a reply through putCharacter and then parse it
 * with replyItem or wholeNumber.
 */
#include "platform/console.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/detail/cp437.h"
#include "platform/detail/fonts.h"

namespace platform {

namespace {

// Width of a print zone for nextZone, so zones start at columns 1, 15, 29 and so on.
constexpr int zoneWidth = 14;
// Most characters readReply keeps; further typed characters are neither stored nor echoed.
constexpr std::size_t longestReply = 255;

bool isColour(int value) {
  return value >= colour::black && value <= colour::white;
}

// Throws before the caller changes anything, so a bad colour leaves the console as it was.
void requireColour(int colour) {
  if (!isColour(colour)) throw Failure(FailureKind::illegalFunctionCall);
}

// A pixel coordinate from a real one, the nearest whole number with a half
// going to the even neighbour, kept inside [low, high].
int toPixel(double value, int low, int high) {
  // The input is clamped before rounding, so an out-of-range or huge value never reaches the int
  // conversion; for example, 700 with high 639 gives 639.
  return std::clamp(static_cast<int>(std::nearbyint(std::clamp(value, double(low), double(high)))),
                    low, high);
}

// The reply as one item: blanks around it dropped, the text between double
// quotes when it starts with one. Empty when the reply holds a comma outside
// quotes, which offers more than one item.
std::optional<std::string> replyItem(const std::string& reply) {
  // A comma inside quotes does not split, so "a,b" with its quotes yields a,b while x, y yields
  // nothing and the prompt asks again.
  bool quoted = false;
  for (char c : reply) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) return std::nullopt;
  }
  const std::size_t first = reply.find_first_not_of(" \t");
  // A blank or empty reply is one empty item, not a failure.
  if (first == std::string::npos) return std::string();
  if (reply[first] == '"') {
    // A missing closing quote keeps everything after the opening quote.
    const std::size_t close = reply.find('"', first + 1);
    return reply.substr(first + 1,
                        close == std::string::npos ? std::string::npos : close - first - 1);
  }
  return reply.substr(first, reply.find_last_not_of(" \t") - first + 1);
}

// A whole number from -32768 to 32767 with blanks around it; empty reads as 0.
std::optional<std::int16_t> wholeNumber(const std::string& reply) {
  const std::size_t first = reply.find_first_not_of(" \t");
  if (first == std::string::npos) return std::int16_t{0};
  const std::string text = reply.substr(first, reply.find_last_not_of(" \t") - first + 1);
  // Index where the digits start: 1 after a sign, else 0. A lone sign then matches the size and is
  // rejected.
  const std::size_t digits = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // Eight or more characters are rejected before strtol, so long never overflows; "+0032767" fails
  // here even though its value fits.
  if (digits == text.size() || text.size() > 7) return std::nullopt;
  if (!std::all_of(text.begin() + static_cast<long>(digits), text.end(),
                   [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // Digit strings such as 40000 pass the digit check and are rejected here.
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

// The UTF-8 sequence of a character below U+10000.
void appendUtf8(std::string& text, char16_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    // Two bytes for U+0080 to U+07FF; for example, 0xE9 gives 0xC3 then 0xA9.
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Liang-Barsky.
bool clipSegment(Point& from, Point& to, double left, double top, double right, double bottom) {
  // Points on the segment are from + t*(dx,dy) for t in [0,1]. Each pair p[i], q[i] is one box
  // edge, and the point lies inside that edge when p*t <= q.
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  double enter = 0.0;
  double leave = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {from.x - left, right - from.x, from.y - top, bottom - from.y};
  for (int i = 0; i < 4; ++i) {
    // A zero p means the segment runs parallel to that edge: wholly outside when q is negative,
    // else that edge sets no limit.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  // For example, from (-10,5) to (10,5) in the box [0,20]x[0,10] gives enter 0.5 and leave 1, so
  // from becomes (0,5) and to stays (10,5).
  if (enter > leave) return false;
  // to is set first because both new ends are computed from the old from.
  to = {from.x + leave * dx, from.y + leave * dy};
  from = {from.x + enter * dx, from.y + enter * dy};
  return true;
}

std::string utf8FromPcText(std::string_view text) {
  std::string converted;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // ASCII stays as it is, control characters too.
    appendUtf8(converted, code < 0x80 ? char16_t{code} : detail::cp437[code]);
  }
  return converted;
}

Console::Console(FrontEnd& frontEnd, PrinterPort& printer, ErrorStream& errors)
    : frontEnd_(frontEnd), printer_(printer), errors_(errors) {
  // Room for the largest buffer up front, so setMode's assign need not reallocate for any mode
  // that fits.
  screen_.pixels.reserve(640 * 480);
  setMode(ScreenMode::text);
}

void Console::setMode(ScreenMode mode) {
  screen_.mode = mode;
  // The geometry must be in place first: resetViewport, the text window and the pixel buffer size
  // all read it.
  screen_.geometry = geometryOf(mode);
  foreground_ = mode == ScreenMode::text ? colour::lightGrey : colour::white;
  background_ = colour::black;
  windowTop_ = 1;
  windowBottom_ = screen_.geometry.rows;
  resetViewport();
  world_.reset();
  screen_.pixels.assign(static_cast<std::size_t>(screen_.geometry.width * screen_.geometry.height),
                        0);
  clearScreen();
}

void Console::setColour(int foreground) {
  setColours(foreground, background_);
}

void Console::setColours(int foreground, int background) {
  requireColour(foreground);
  requireColour(background);
  foreground_ = foreground;
  // The text mode has eight background colours.
  background_ = screen_.mode == ScreenMode::text ? background & 7 : background;
}

void Console::clearScreen() {
  std::fill(screen_.pixels.begin(), screen_.pixels.end(), static_cast<std::uint8_t>(background_));
  screen_.cells.assign(
      static_cast<std::size_t>(screen_.geometry.columns * screen_.geometry.rows),
      Cell{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)});
  cursorRow_ = windowTop_;
  cursorColumn_ = 1;
  // Bumping the version marks the screen as changed.
  touch();
}

void Console::clearViewport() {
  requireGraphics();
  fillRectangle(viewX1_, viewY1_, viewX2_, viewY2_, background_);
  // The cells under the cleared pixels are blanked as well, so the cell grid matches the picture.
  clearCellsTouching(viewX1_, viewY1_, viewX2_, viewY2_);
}

void Console::locate(int row, int column) {
  if (row < 1 || row > screen_.geometry.rows || column < 1 || column > screen_.geometry.columns) {
    throw Failure(FailureKind::illegalFunctionCall);
  }
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Console::write(std::string_view text) {
  for (char c : text) putCharacter(static_cast<std::uint8_t>(c));
}

void Console::writeLine(std::string_view text) {
  write(text);
  newLine();
}

void Console::nextZone() {
  // For example, column 20 gives (19/14 + 1)*14 + 1 = 29; on 80 columns, column 72 gives 85, which
  // is past the end, so a new line starts.
  const int next = ((cursorColumn_ - 1) / zoneWidth + 1) * zoneWidth + 1;
  if (next > screen_.geometry.columns) {
    newLine();
  } else {
    cursorColumn_ = next;
  }
}

void Console::setTextWindow(int top, int bottom) {
  // Out-of-range or reversed rows throw before anything changes.
  if (top < 1 || bottom > screen_.geometry.rows || top > bottom) {
    throw Failure(FailureKind::illegalFunctionCall);
  }
  windowTop_ = top;
  windowBottom_ = bottom;
  cursorRow_ = top;
  cursorColumn_ = 1;
}

void Console::resetTextWindow() {
  setTextWindow(1, screen_.geometry.rows);
}

void Console::setViewport(int x1, int y1, int x2, int y2, std::optional<int> fill,
                          std::optional<int> border) {
  requireGraphics();
  // Corners may come in either order; they are sorted before the range check.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // All checks run before the viewport or any pixel changes.
  if (x1 < 0 || y1 < 0 || x2 >= screen_.geometry.width || y2 >= screen_.geometry.height) {
    throw Failure(FailureKind::illegalFunctionCall);
  }
  if (fill) requireColour(*fill);
  if (border) requireColour(*border);
  viewX1_ = x1;
  viewY1_ = y1;
  viewX2_ = x2;
  viewY2_ = y2;
  if (fill) {
    fillRectangle(x1, y1, x2, y2, *fill);
    clearCellsTouching(x1, y1, x2, y2);
  }
  if (border) {
    const int colour = *border;
    // The border lies one pixel outside the viewport and includes the corners. plot drops the
    // parts that fall off the screen, so a viewport touching the screen edge gets a partial
    // border.
    for (int x = x1 - 1; x <= x2 + 1; ++x) {
      plot(x, y1 - 1, colour);
      plot(x, y2 + 1, colour);
    }
    for (int y = y1; y <= y2; ++y) {
      plot(x1 - 1, y, colour);
      plot(x2 + 1, y, colour);
    }
    touch();
  }
}

void Console::resetViewport() {
  viewX1_ = 0;
  viewY1_ = 0;
  viewX2_ = screen_.geometry.width - 1;
  viewY2_ = screen_.geometry.height - 1;
}

void Console::setWorldWindow(double x1, double y1, double x2, double y2) {
  requireGraphics();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const double width = x2 - x1;
  const double height = y2 - y1;
  // Written as a negated test so that NaN widths, for which every comparison is false, are
  // rejected too.
  if (!(width > 0.0 && height > 0.0 && std::isfinite(width) && std::isfinite(height))) {
    throw Failure(FailureKind::illegalFunctionCall);
  }
  world_ = WorldWindow{x1, y1, x2, y2};
}

void Console::resetWorldWindow() {
  world_.reset();
}

Point Console::toPixels(Point p) const {
  if (!world_) return p;
  const WorldWindow& w = *world_;
  // The y axis is flipped so world y grows upwards. With the default viewport and world 0 to 10 on
  // both axes, (5,5) maps to (319.5, 199.5).
  return {viewX1_ + (p.x - w.x1) * (viewX2_ - viewX1_) / (w.x2 - w.x1),
          viewY2_ - (p.y - w.y1) * (viewY2_ - viewY1_) / (w.y2 - w.y1)};
}

void Console::drawLine(Point from, Point to, int colour) {
  requireGraphics();
  requireColour(colour);
  Point a = toPixels(from);
  Point b = toPixels(to);
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
    return;
  }
  // Clip to the pixel centres' reach, then draw between whole pixels; both
  // ends lie in the viewport, so every pixel between them does too.
  if (!clipSegment(a, b, viewX1_ - 0.5, viewY1_ - 0.5, viewX2_ + 0.5, viewY2_ + 0.5)) {
    return;
  }
  int x0 = toPixel(a.x, viewX1_, viewX2_);
  int y0 = toPixel(a.y, viewY1_, viewY2_);
  const int x1 = toPixel(b.x, viewX1_, viewX2_);
  const int y1 = toPixel(b.y, viewY1_, viewY2_);
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  const int width = screen_.geometry.width;
  std::uint8_t* pixels = screen_.pixels.data();
  const auto ink = static_cast<std::uint8_t>(colour);
  // The error term tracks the distance from the true line, with dy negative. Each step moves in x,
  // in y or both, and stops exactly on the far end.
  int error = dx + dy;
  for (;;) {
    pixels[y0 * width + x0] = ink;
    if (x0 == x1 && y0 == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
  touch();
}

void Console::drawPoint(Point at, int colour) {
  requireGraphics();
  requireColour(colour);
  const Point p = toPixels(at);
  // The same half-pixel margin as drawLine, so a point and a line end select the same pixel. The
  // negated test also drops NaN coordinates.
  if (!(p.x >= viewX1_ - 0.5 && p.x <= viewX2_ + 0.5 && p.y >= viewY1_ - 0.5 &&
        p.y <= viewY2_ + 0.5)) {
    return;
  }
  plot(toPixel(p.x, viewX1_, viewX2_), toPixel(p.y, viewY1_, viewY2_), colour);
  touch();
}

void Console::drawCircle(Point centre, double radiusPixels, int colour) {
  requireGraphics();
  requireColour(colour);
  const Point c = toPixels(centre);
  // Nothing that could reach the screen lies this far out.
  constexpr double reach = 1e5;
  if (!(std::abs(c.x) < reach && std::abs(c.y) < reach && radiusPixels >= 0.0 &&
        radiusPixels < reach)) {
    return;
  }
  // The range check above keeps these conversions within int.
  const int cx = static_cast<int>(std::nearbyint(c.x));
  const int cy = static_cast<int>(std::nearbyint(c.y));
  int x = static_cast<int>(std::nearbyint(radiusPixels));
  int y = 0;
  // Starts at (r, 0) and walks one octant until x < y. Each step plots the eight mirror images,
  // and error picks whether x steps inward.
  int error = 1 - x;
  const auto plotInView = [&](int px, int py) {
    // Clipping happens per pixel, so a circle partly outside the viewport keeps its visible arcs.
    if (px >= viewX1_ && px <= viewX2_ && py >= viewY1_ && py <= viewY2_) plot(px, py, colour);
  };
  while (x >= y) {
    for (const auto& [u, v] : {std::pair{x, y}, std::pair{y, x}}) {
      plotInView(cx + u, cy + v);
      plotInView(cx - u, cy + v);
      plotInView(cx + u, cy - v);
      plotInView(cx - u, cy - v);
    }
    ++y;
    if (error < 0) {
      error += 2 * y + 1;
    } else {
      --x;
      error += 2 * (y - x) + 1;
    }
  }
  touch();
}

// A file change reaches only a program that follows its file; anywhere else
// (a key script's {RELOAD} at a prompt, say) it is no key.
Key Console::readKey() {
  const Key key = frontEnd_.pollKey(screen_);
  // The fileChanged key becomes the empty Key, which reads as no key.
  return key.kind == Key::Kind::fileChanged ? Key{} : key;
}

Key Console::waitKey() {
  for (;;) {
    const Key key = frontEnd_.waitKey(screen_, -1);
    // Empty returns and fileChanged keys are skipped, so the loop ends only on a pressed key.
    if (key.pressed() && key.kind != Key::Kind::fileChanged) return key;
  }
}

namespace {

// The pointer keys offered for the length of a wait, withdrawn however it
// ends, also by a SessionEnded.
class PointerOffer {
 public:
  // RAII: the destructor withdraws the offer, so every exit from a wait (return, Failure or
  // SessionEnded) clears it.
  PointerOffer(FrontEnd& frontEnd, const PointerKeys& keys) : frontEnd_(frontEnd) {
    frontEnd_.offerPointerKeys(&keys);
  }
  ~PointerOffer() { frontEnd_.offerPointerKeys(nullptr); }
  PointerOffer(const PointerOffer&) = delete;
  PointerOffer& operator=(const PointerOffer&) = delete;

 private:
  FrontEnd& frontEnd_;
};

}  // namespace

std::string fileNotesText(const FileNotes& notes) {
  // In the order of FileNote.
  constexpr std::array<std::string_view, 3> texts{"NEC's solution failed", "reload failed",
                                                  "Home: fit"};
  // Ties the number of texts to the bitset, so adding a note without its text fails to compile.
  static_assert(texts.size() == FileNotes().size());
  std::string text;
  for (std::size_t note = 0; note < texts.size(); ++note) {
    // Notes that are on are joined in bit order; bits 1 and 2 give "reload failed, Home: fit".
    if (!notes[note]) continue;
    if (!text.empty()) text += ", ";
    text += texts[note];
  }
  return text;
}

void Console::noteFile(FileNote note, bool on) {
  const auto position = static_cast<std::size_t>(note);
  // The front end hears only real changes; setting a note to its current state sends nothing.
  if (notes_[position] == on) return;
  notes_[position] = on;
  frontEnd_.noteFile(fileNotesText(notes_));
}

Key Console::waitKey(const PointerKeys& pointerKeys) {
  const PointerOffer offer(frontEnd_, pointerKeys);
  return waitKey();
}

Key Console::waitKey(const PointerKeys& pointerKeys, FileWatch& followed) {
  const PointerOffer offer(frontEnd_, pointerKeys);
  for (;;) {
    const FileWatch::Wake wake = followed.wake();
    const Key key =
        wake.looksDue ? frontEnd_.pollKey(screen_) : frontEnd_.waitKey(screen_, wake.descriptor);
    // A key wins over a file change seen in the same round. Nothing here filters fileChanged keys,
    // so one from the front end that counts as pressed reaches the caller.
    if (key.pressed()) return key;
    if (followed.changed()) return Key::fileChanged();
  }
}

std::string Console::promptLine(std::string_view prompt) {
  for (;;) {
    write(prompt);
    write("? ");
    // The prompt is written again after each rejected reply, below the retry message.
    if (std::optional<std::string> item = replyItem(readReply())) return *item;
    writeRetryMessage();
  }
}

std::int16_t Console::promptInteger(std::string_view prompt) {
  for (;;) {
    write(prompt);
    write("? ");
    if (std::optional<std::int16_t> value = wholeNumber(readReply())) return *value;
    writeRetryMessage();
  }
}

bool Console::print(std::span<const std::uint8_t> bytes) {
  return printer_.write(bytes);
}

void Console::startPrintJob() {
  printer_.startJob();
}

void Console::endPrintJob() {
  printer_.endJob();
}

void Console::requireGraphics() const {
  if (screen_.mode == ScreenMode::text) throw Failure(FailureKind::illegalFunctionCall);
}

void Console::putCharacter(std::uint8_t c) {
  // The cursor waits behind the last column until the next character.
  if (cursorColumn_ > screen_.geometry.columns) newLine();
  // Cells are stored row by row from (1,1). The cursor column may be one past the last column only
  // until the check above wraps it.
  Cell& cell = screen_.cells[static_cast<std::size_t>((cursorRow_ - 1) * screen_.geometry.columns +
                                                      (cursorColumn_ - 1))];
  cell = Cell{c, static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
  // The glyph is drawn at once, so the pixel buffer always shows the cell text.
  drawCell(cursorRow_, cursorColumn_);
  ++cursorColumn_;
  touch();
}

void Console::drawCell(int row, int column) {
  const ModeGeometry& g = screen_.geometry;
  const Cell& cell = screen_.cell(row, column);
  // 8-row cells use the 8-pixel font and all others the 16-pixel one. Each glyph row is a byte
  // whose top bit is the leftmost pixel.
  const std::uint8_t* glyph =
      g.cellHeight == 8 ? detail::vgaFont8[cell.character] : detail::vgaFont16[cell.character];
  std::uint8_t* topLeft =
      screen_.pixels.data() +
      static_cast<std::size_t>((row - 1) * g.cellHeight * g.width + (column - 1) * g.cellWidth);
  for (int y = 0; y < g.cellHeight; ++y) {
    std::uint8_t* line = topLeft + y * g.width;
    for (int x = 0; x < g.cellWidth; ++x) {
      line[x] = (glyph[y] & (0x80 >> x)) ? cell.foreground : cell.background;
    }
  }
}

void Console::newLine() {
  cursorColumn_ = 1;
  // Only the window's bottom row scrolls. A cursor placed below the window moves down to the
  // screen's last row and then stays there, overwriting it.
  if (cursorRow_ == windowBottom_) {
    scrollTextWindow();
  } else if (cursorRow_ < screen_.geometry.rows) {
    ++cursorRow_;
  }
}

void Console::scrollTextWindow() {
  const ModeGeometry& g = screen_.geometry;
  const auto columns = static_cast<long>(g.columns);
  auto cells = screen_.cells.begin();
  // Moves window rows top+1 through bottom up by one row. The destination starts before the
  // source, so a forward copy is valid.
  std::copy(cells + windowTop_ * columns, cells + windowBottom_ * columns,
            cells + (windowTop_ - 1) * columns);
  std::fill(
      cells + (windowBottom_ - 1) * columns, cells + windowBottom_ * columns,
      Cell{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)});
  // One text row spans cellHeight pixel lines, so the pixels move by the same row as the cells.
  const long rowPixels = static_cast<long>(g.cellHeight) * g.width;
  auto pixels = screen_.pixels.begin();
  std::copy(pixels + windowTop_ * rowPixels, pixels + windowBottom_ * rowPixels,
            pixels + (windowTop_ - 1) * rowPixels);
  std::fill(pixels + (windowBottom_ - 1) * rowPixels, pixels + windowBottom_ * rowPixels,
            static_cast<std::uint8_t>(background_));
  touch();
}

void Console::fillRectangle(int x1, int y1, int x2, int y2, int colour) {
  const int width = screen_.geometry.width;
  for (int y = y1; y <= y2; ++y) {
    auto row = screen_.pixels.begin() + y * width;
    // Corners are inclusive and unchecked; callers pass ranges already inside the screen.
    std::fill(row + x1, row + x2 + 1, static_cast<std::uint8_t>(colour));
  }
  touch();
}

void Console::clearCellsTouching(int x1, int y1, int x2, int y2) {
  const ModeGeometry& g = screen_.geometry;
  const Cell blank{' ', static_cast<std::uint8_t>(foreground_),
                   static_cast<std::uint8_t>(background_)};
  // Pixel to cell by integer division; with 8-pixel cells, x 10 to 20 covers the cells at
  // zero-based columns 1 and 2.
  for (int row = y1 / g.cellHeight; row <= y2 / g.cellHeight; ++row) {
    for (int column = x1 / g.cellWidth; column <= x2 / g.cellWidth; ++column) {
      screen_.cells[static_cast<std::size_t>(row * g.columns + column)] = blank;
    }
  }
}

void Console::plot(int x, int y, int colour) {
  // Off-screen pixels are dropped silently, as the viewport border relies on.
  if (x < 0 || y < 0 || x >= screen_.geometry.width || y >= screen_.geometry.height) return;
  screen_.pixels[static_cast<std::size_t>(y * screen_.geometry.width + x)] =
      static_cast<std::uint8_t>(colour);
}

std::string Console::readReply() {
  std::string reply;
  for (;;) {
    const Key key = waitKey();
    // Extended keys are ignored while typing a reply.
    if (key.kind != Key::Kind::character) continue;
    if (key.code == keycode::enter) {
      newLine();
      return reply;
    }
    if (key.code == keycode::backspace) {
      if (reply.empty()) continue;
      reply.pop_back();
      // Backspace moves back across a line break, but never above the window top.
      if (cursorColumn_ > 1) {
        --cursorColumn_;
      } else if (cursorRow_ > windowTop_) {
        --cursorRow_;
        cursorColumn_ = screen_.geometry.columns;
      }
      // putCharacter advances the cursor after blanking, so it is moved back to where the erased
      // character was.
      putCharacter(' ');
      --cursorColumn_;
      continue;
    }
    // Control codes below space are ignored.
    if (key.code >= ' ' && reply.size() < longestReply) {
      reply += static_cast<char>(key.code);
      putCharacter(key.code);
    }
  }
}

void Console::writeRetryMessage() {
  // The retry message follows the language set through setLanguage.
  writeLine(language_ == Language::italian ? "Ricominciare da capo" : "Redo from start");
}

}  // namespace platform
