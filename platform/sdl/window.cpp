#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/png.h"
#include "platform/pointer.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "platform/sdl/compose_cache.h"
#include "platform/sdl/descriptor_wake.h"
#include "platform/sdl/destroy_watch.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/picture.h"
#include "platform/sdl/screenshot.h"
#include "platform/signals.h"
#include "platform/textfile.h"
#include "platform/title.h"
#include "platform/waits.h"

namespace platform::sdl {

namespace {

// Long enough that a program polling for keys stays idle, short enough that
// it never feels late.
constexpr int waitMilliseconds = 20;
// SDL's wait without a time limit.
constexpr int forever = -1;

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, FreeSurface>;

// Drivers that show nothing. SDL falls back on one of them when it finds no
// display, and a program would then wait for keys that never come.
constexpr std::array<std::string_view, 3> invisibleDrivers{"offscreen", "dummy", "evdev"};

bool showsNothing(const char* driver) {
  return std::find(invisibleDrivers.begin(), invisibleDrivers.end(), driver) !=
         invisibleDrivers.end();
}

// Standard error sent to /dev/null for a while: drivers that SDL tries and
// passes over may complain there (libwayland does without XDG_RUNTIME_DIR),
// and the program's own line says all that matters.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = saved_ < 0 ? -1 : open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    dup2(null, STDERR_FILENO);
    close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

bool startVideo() {
  // Without a session bus named, D-Bus would fork and start a helper to make
  // one (autolaunch), only for SDL to find no input method on it; that cost
  // a good part of the time before the first picture. A desktop session
  // names its bus, which is then used as it is.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  nameComposeCache();
  const QuietStandardError quiet;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!showsNothing(driver)) return true;
  SDL_SetError("no display; SDL found only its %s driver", driver);
  return false;
}

// SDL's video subsystem, shut down at the end of a run in which no window
// opened. A window that opened stays with SDL to the end of the process, and
// the X server destroys it with the connection: SDL wakes its wait for
// events with a message to the window over a second connection, and a window
// destroyed before the server has read the last of them makes closing that
// connection end the process with an X error and status 1.
class VideoSession {
 public:
  VideoSession() : started_(startVideo()) {}
  ~VideoSession() {
    if (!windowKept_) SDL_Quit();
  }
  VideoSession(const VideoSession&) = delete;
  VideoSession& operator=(const VideoSession&) = delete;
  bool started() const { return started_; }
  void keepWindow() { windowKept_ = true; }

 private:
  bool started_;
  bool windowKept_ = false;
};

// Paints black the parts of the frame buffer around the picture.
void paintBars(SDL_Surface& surface, PictureArea area) {
  const std::array<SDL_Rect, 4> bars{
      SDL_Rect{0, 0, surface.w, area.y},
      SDL_Rect{0, area.y + area.height, surface.w, surface.h - area.y - area.height},
      SDL_Rect{0, area.y, area.x, area.height},
      SDL_Rect{area.x + area.width, area.y, surface.w - area.x - area.width, area.height}};
  SDL_FillRects(&surface, bars.data(), static_cast<int>(bars.size()),
                SDL_MapRGB(surface.format, 0, 0, 0));
}

// Gives the pages of the frame buffer's rows `rows` their memory at once.
// Painting into fresh pages one by one took a page fault each, half of the
// time it took to paint the first picture.
void populate(const SDL_Surface& surface, RowBand rows) {
#ifdef MADV_POPULATE_WRITE
  const std::uintptr_t pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto pitch = static_cast<std::uintptr_t>(surface.pitch);
  const auto pixels = reinterpret_cast<std::uintptr_t>(surface.pixels);
  const std::uintptr_t start = (pixels + rows.first * pitch) & ~(pageSize - 1);
  const std::uintptr_t end = pixels + rows.end * pitch;
  // Where the kernel cannot, the pages come one by one as before.
  madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
  (void)surface;
  (void)rows;
#endif
}

// Has X paint the window black, now and wherever no picture is presented
// later on; false where the window is not an X window. Asked anew for each
// fresh frame buffer: X keeps what a window showed before it took another
// size, and SDL may have made the X window anew.
bool blackenWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  XSetWindowBackground(display, info.info.x11.window, BlackPixel(display, DefaultScreen(display)));
  XClearWindow(display, info.info.x11.window);
  XFlush(display);
  return true;
}

class WindowFrontEnd final : public FrontEnd {
 public:
  WindowFrontEnd(SDL_Window* window, std::string_view name, const DestroyWatch& watch)
      : window_(window), name_(name), title_(name), watch_(watch) {}

  Key pollKey(const Screen& screen) override { return nextKey(screen, -1, waitMilliseconds); }

  // Sleeps in SDL's event wait until an event comes, the notices of a
  // followed file among them.
  Key waitKey(const Screen& screen, int wakeDescriptor) override {
    return nextKey(screen, wakeDescriptor, forever);
  }

  void nameFile(std::string_view fileName) override {
    title_.nameFile(fileName);
    showTitle();
  }

  void noteFile(std::string_view note) override {
    title_.noteFile(note);
    showTitle();
  }

  void nameView(std::string_view view) override {
    title_.nameView(view);
    showTitle();
  }

  void namePart(std::string_view part) override {
    title_.namePart(part);
    showTitle();
  }

  void offerPointerKeys(const PointerKeys* keys) override { pointerKeys_ = keys; }

  // The picture of PrintScreen, and of replay.
  std::string pngPicture(const Screen& screen) override {
    return pngOf(screen).value_or(std::string{});
  }

  void showTitle() {
    // X's libraries convert the UTF-8 title by the locale, which is C in
    // this program; a UTF-8 one lets the dash and any file name through.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    SDL_SetWindowTitle(window_, title_.text().c_str());
    std::setlocale(LC_CTYPE, previous.c_str());
  }

  // Shows the screen until a key, a click or the close button; the window's
  // own keys keep working meanwhile.
  void keepInView(const Screen& screen) {
    show(screen);
    // Keys and clicks that came before the screen was there do not count.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
      if (watch_.destroyedBy(event) || dismisses(event)) return;
      if (event.type == SDL_KEYDOWN) obeyWindowKey(event.key, screen);
      if (event.type == SDL_WINDOWEVENT) stale_ = true;
      show(screen);
    }
  }

  // While the program waits (a file read, a printer slow to take its
  // bytes): the keys wait for the program, a closed window ends it, the
  // screen is shown as it stands. True when a key waits.
  bool serveWhileWaiting(const Screen& screen) {
    if (watch_.destroyed()) throw SessionEnded{};
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) take(event, screen);
    show(screen);
    return !keys_.empty();
  }

 private:
  // Waits for events at most `timeoutMilliseconds` (forever: -1), also
  // woken when `wakeDescriptor` (where it is one) has something to read;
  // then takes whatever is there.
  void awaitEvents(const Screen& screen, int wakeDescriptor, int timeoutMilliseconds) {
    if (wakeDescriptor >= 0) wake_.arm(wakeDescriptor);
    SDL_Event event;
    const bool woken = SDL_WaitEventTimeout(&event, timeoutMilliseconds) != 0;
    wake_.disarm();
    if (!woken) return;
    do {
      take(event, screen);
    } while (SDL_PollEvent(&event) != 0);
  }

  Key nextKey(const Screen& screen, int wakeDescriptor, int timeoutMilliseconds) {
    if (watch_.destroyed()) throw SessionEnded{};
    show(screen);
    if (keys_.empty()) awaitEvents(screen, wakeDescriptor, timeoutMilliseconds);
    show(screen);  // an expose or a resize may have come in meanwhile
    return keys_.take();
  }

  void take(const SDL_Event& event, const Screen& screen) {
    if (watch_.destroyedBy(event)) throw SessionEnded{};
    switch (event.type) {
      case SDL_QUIT:
        throw SessionEnded{};
      case SDL_WINDOWEVENT:  // may have spoiled the picture
        stale_ = true;
        break;
      case SDL_KEYDOWN:
        takeKeyDown(event.key, screen);
        break;
      case SDL_TEXTINPUT:
        keys_.push(keysFromText(event.text.text));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEWHEEL:
        takePointer(event);
        break;
      default:
        break;
    }
  }

  void takeKeyDown(const SDL_KeyboardEvent& press, const Screen& screen) {
    if (obeyWindowKey(press, screen)) return;
    const SDL_Keysym& keysym = press.keysym;
    if (const std::optional<Key> key = keyFromKeyDown(keysym.scancode, keysym.mod)) {
      keys_.push(*key);
    }
  }

  // Carries out the window's own command of a key, once however long the
  // key is held; false for the program's keys.
  bool obeyWindowKey(const SDL_KeyboardEvent& press, const Screen& screen) {
    const std::optional<WindowCommand> command =
        windowCommand(press.keysym.scancode, press.keysym.mod);
    if (!command) return false;
    if (press.repeat != 0) return true;
    switch (*command) {
      case WindowCommand::saveScreen:
        writeErrorLine(saveScreen(screen, name_));
        break;
      case WindowCommand::toggleFullScreen:
        toggleFullScreen();
        break;
    }
    return true;
  }

  void toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (full) {
      SDL_SetWindowFullscreen(window_, 0);
      // SDL takes the window back to its size when the window manager says
      // so; without one it would keep drawing for the full screen.
      SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    } else {
      SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    stale_ = true;
  }

  // Gestures become the keys the program offers for them; where it offers
  // none they do nothing, and a drag begun there is forgotten.
  void takePointer(const SDL_Event& event) {
    if (pointerKeys_ == nullptr) {
      drag_.forget();
      return;
    }
    std::vector<Key> keys;
    if (event.type == SDL_MOUSEWHEEL) {
      const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      keys = wheelKeys(*pointerKeys_, flip * event.wheel.y);
    } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
      drag_.press(picturePoint(paintedArea_, event.button.x, event.button.y));
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
      drag_.forget();
    } else if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK) != 0) {
      keys =
          drag_.moveTo(*pointerKeys_, picturePoint(paintedArea_, event.motion.x, event.motion.y));
    } else if (event.type == SDL_MOUSEMOTION) {
      drag_.forget();
    }
    keys_.push(keys);
  }

  // What ends keepInView: a key pressed (not held, not a modifier alone nor
  // one of the window's own), a click, the close button.
  static bool dismisses(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_MOUSEBUTTONDOWN:
        return true;
      case SDL_KEYDOWN:
        return event.key.repeat == 0 && !onlyModifies(event.key.keysym.scancode) &&
               !windowCommand(event.key.keysym.scancode, event.key.keysym.mod);
      default:
        return false;
    }
  }

  // Presents the screen when it changed, the window got another size or it
  // needs repainting.
  void show(const Screen& screen) {
    // The window's own frame buffer, made anew at another size.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const PictureArea area = pictureArea(surface->w, surface->h);
    const bool fresh = area != paintedArea_ || surface != paintedSurface_;
    const bool repaint = fresh || shownVersion_ != screen.version;
    if (!repaint && !stale_) return;
    if (fresh) litRowsOnly_ = direct(*surface) && blackenWindow(window_);
    if (litRowsOnly_) {
      presentRows(screen, *surface, area, fresh, repaint);
    } else {
      if (repaint) paint(screen, *surface, area);
      SDL_UpdateWindowSurface(window_);
    }
    shownVersion_ = screen.version;
    stale_ = false;
  }

  // Whether the picture is painted straight into the frame buffer.
  static bool direct(const SDL_Surface& surface) {
    return surface.format->format == SDL_PIXELFORMAT_RGB888;
  }

  // On X, a fresh frame buffer (a new window, a new size) gets only the rows
  // of the picture that have shown anything but black since it was made,
  // painted and presented as bands; the window, painted black by X, stays
  // so everywhere else, the bars included. The first touch of each page of a
  // fresh frame buffer, here and again in the X server, took most of the
  // time to the first picture; a window shown while a file is read is all
  // black, and a screen of text mostly so.
  void presentRows(const Screen& screen, SDL_Surface& surface, PictureArea area, bool fresh,
                   bool repaint) {
    if (fresh) {
      paintedArea_ = area;
      paintedSurface_ = &surface;
      shownRows_.assign(static_cast<std::size_t>(area.height), false);
    }
    if (repaint && SDL_LockSurface(&surface) == 0) {
      const bool whole = std::find(shownRows_.begin(), shownRows_.end(), false) == shownRows_.end();
      if (!whole) {
        const std::vector<bool> lit = litRows(screen, area.height);
        for (std::size_t y = 0; y < lit.size(); ++y) shownRows_[y] = shownRows_[y] || lit[y];
      }
      auto* picture = static_cast<std::uint8_t*>(surface.pixels) +
                      static_cast<std::ptrdiff_t>(area.y) * surface.pitch + area.x * 4;
      for (const RowBand band : bandsOf(shownRows_)) {
        populate(surface, {area.y + band.first, area.y + band.end});
        paintPictureRows(screen, area.width, area.height, band, picture, surface.pitch);
      }
      SDL_UnlockSurface(&surface);
    }
    std::vector<SDL_Rect> rects;
    for (const RowBand band : bandsOf(shownRows_)) {
      rects.push_back({area.x, area.y + band.first, area.width, band.end - band.first});
    }
    if (!rects.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
  }

  // The picture is scaled here, exactly, straight into the window's frame
  // buffer, which SDL hands to the window system as it is; black bars
  // around it. A frame buffer of another pixel format gets the picture
  // through a surface of the picture's own, converted by SDL.
  void paint(const Screen& screen, SDL_Surface& surface, PictureArea area) {
    paintedArea_ = area;
    paintedSurface_ = &surface;
    populate(surface, {0, surface.h});
    paintBars(surface, area);
    if (direct(surface)) {
      if (SDL_LockSurface(&surface) != 0) return;
      auto* pixels = static_cast<std::uint8_t*>(surface.pixels);
      paintPicture(screen, area.width, area.height,
                   pixels + static_cast<std::ptrdiff_t>(area.y) * surface.pitch + area.x * 4,
                   surface.pitch);
      SDL_UnlockSurface(&surface);
      return;
    }
    if (!converted_ || converted_->w != area.width || converted_->h != area.height) {
      converted_.reset(
          SDL_CreateRGBSurfaceWithFormat(0, area.width, area.height, 32, SDL_PIXELFORMAT_RGB888));
    }
    if (!converted_) return;
    paintPicture(screen, area.width, area.height, converted_->pixels, converted_->pitch);
    SDL_Rect target{area.x, area.y, area.width, area.height};
    SDL_BlitSurface(converted_.get(), nullptr, &surface, &target);
  }

  SDL_Window* window_;
  std::string name_;
  Title title_;
  const DestroyWatch& watch_;
  SurfaceHandle converted_;  // the picture, where the frame buffer has another format
  const SDL_Surface* paintedSurface_ = nullptr;
  std::optional<std::uint64_t> shownVersion_;
  PictureArea paintedArea_{};
  bool stale_ = false;           // the window was exposed, resized, ...
  bool litRowsOnly_ = false;     // X paints black where nothing was presented
  std::vector<bool> shownRows_;  // and the picture rows painted into the frame buffer
  KeyQueue keys_;
  int windowedWidth_ = 0;  // the window's size before the full screen
  int windowedHeight_ = 0;
  const PointerKeys* pointerKeys_ = nullptr;
  Drag drag_;
  DescriptorWake wake_;
};

int cannotOpenWindow(std::string_view name) {
  writeErrorLine(std::string(name) + ": cannot open a window: " + SDL_GetError());
  return 1;
}

// The usable part of the first display; a plain 640 x 480 when SDL cannot tell.
PictureArea usableDesktop() {
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {0, 0, 640, 480};
  return {usable.x, usable.y, usable.w, usable.h};
}

}  // namespace

std::string commandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

int runInWindow(std::string_view name, int argc, char** argv, Program program) {
  const std::string tail = commandTail(argc, argv);
  // SDL's own handlers would turn SIGTERM and SIGINT into a quit event,
  // which a program reading a file does not see for a long while.
  platform::endOnSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A program waiting at a menu should not keep the monitor awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  DestroyWatch watch;
  VideoSession video;
  if (!video.started()) return cannotOpenWindow(name);
  // X gives the window a frame buffer of its own, into which the picture is
  // painted straight; by default SDL would put an OpenGL texture behind it,
  // and loading the OpenGL libraries took most of the time before the first
  // picture. Wayland has no such frame buffer and needs the texture.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  const PictureArea place = openingWindow(usableDesktop());
  // Destroyed by SDL_Quit when the run ends here, else kept (VideoSession).
  SDL_Window* window = SDL_CreateWindow(std::string(name).c_str(), place.x, place.y, place.width,
                                        place.height, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return cannotOpenWindow(name);
  video.keepWindow();
  watch.watch(window);
  SDL_StartTextInput();
  WindowFrontEnd frontEnd(window, name, watch);
  PrinterPort printer = PrinterPort::standard();
  Console console(frontEnd, printer);
  const WaitService waiting([&] { return frontEnd.serveWhileWaiting(console.screen()); });
  try {
    const int status = program(console, tail);
    // The report went to standard error already; the window keeps it too,
    // for users who started the program from a file manager.
    if (status != 0) frontEnd.keepInView(console.screen());
    return status;
  } catch (const SessionEnded&) {
    return 0;
  }
}

}  // namespace platform::sdl
