#include "platform/sdl/window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/console.h"
#include "platform/printer.h"
#include "platform/sdl/destroy_watch.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/picture.h"
#include "platform/signals.h"
#include "platform/textfile.h"

namespace platform::sdl {

namespace {

// Long enough that a program polling for keys stays idle, short enough that
// it never feels late.
constexpr int waitMilliseconds = 20;

constexpr int initialWidth = 640;
constexpr int initialHeight = 480;

template <auto destroy>
struct Destroy {
  template <typename T>
  void operator()(T* p) const {
    destroy(p);
  }
};
using WindowHandle = std::unique_ptr<SDL_Window, Destroy<SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, Destroy<SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, Destroy<SDL_DestroyTexture>>;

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
  const QuietStandardError quiet;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!showsNothing(driver)) return true;
  SDL_SetError("no display; SDL found only its %s driver", driver);
  return false;
}

// SDL's video subsystem for the length of a run.
class VideoSession {
 public:
  VideoSession() : started_(startVideo()) {}
  ~VideoSession() { SDL_Quit(); }
  VideoSession(const VideoSession&) = delete;
  VideoSession& operator=(const VideoSession&) = delete;
  bool started() const { return started_; }

 private:
  bool started_;
};

class WindowFrontEnd final : public FrontEnd {
 public:
  WindowFrontEnd(SDL_Renderer* renderer, const DestroyWatch& watch)
      : renderer_(renderer), watch_(watch) {}

  Key pollKey(const Screen& screen) override {
    if (watch_.destroyed()) throw SessionEnded{};
    show(screen);
    if (keys_.empty()) awaitEvents();
    show(screen);  // an expose or a resize may have come in meanwhile
    if (keys_.empty()) return Key{};
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

  // While a file is read: the keys wait for the program, a closed window
  // ends it, the screen is shown as it stands.
  void serveWhileReading(const Screen& screen) {
    if (watch_.destroyed()) throw SessionEnded{};
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) take(event);
    show(screen);
  }

 private:
  // Blocks on the event queue for a moment, then takes whatever is there.
  void awaitEvents() {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, waitMilliseconds) == 0) return;
    do {
      take(event);
    } while (SDL_PollEvent(&event) != 0);
  }

  void take(const SDL_Event& event) {
    if (watch_.destroyedBy(event)) throw SessionEnded{};
    switch (event.type) {
      case SDL_QUIT:
        throw SessionEnded{};
      case SDL_WINDOWEVENT:  // may have spoiled the picture
        stale_ = true;
        break;
      case SDL_KEYDOWN:
        takeKeyDown(event.key.keysym);
        break;
      case SDL_TEXTINPUT:
        for (const Key key : keysFromText(event.text.text)) keys_.push_back(key);
        break;
      default:
        break;
    }
  }

  void takeKeyDown(const SDL_Keysym& keysym) {
    if (const std::optional<Key> key = keyFromKeyDown(keysym.scancode, keysym.mod)) {
      keys_.push_back(*key);
    }
  }

  // Presents the screen when it changed, the window got another size or it
  // needs repainting.
  void show(const Screen& screen) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const PictureArea area = pictureArea(outputWidth, outputHeight);
    const bool repaint = shownVersion_ != screen.version || area != paintedArea_;
    if (!repaint && !stale_) return;
    if (repaint) paint(screen, area);
    present(area);
    shownVersion_ = screen.version;
    stale_ = false;
  }

  // The picture is scaled here rather than by the renderer, whose stretch
  // is not exact, and copied to the window texel for texel.
  void paint(const Screen& screen, PictureArea area) {
    paintedArea_ = area;
    if (!texture_ || area.width != textureWidth_ || area.height != textureHeight_) {
      texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, area.width, area.height));
      textureWidth_ = area.width;
      textureHeight_ = area.height;
    }
    void* texels = nullptr;
    int pitch = 0;
    if (!texture_ || SDL_LockTexture(texture_.get(), nullptr, &texels, &pitch) != 0) return;
    paintPicture(screen, area.width, area.height, texels, pitch);
    SDL_UnlockTexture(texture_.get());
  }

  void present(PictureArea area) {
    const SDL_Rect target{area.x, area.y, area.width, area.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_.get(), nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

  SDL_Renderer* renderer_;
  const DestroyWatch& watch_;
  TextureHandle texture_;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::optional<std::uint64_t> shownVersion_;
  PictureArea paintedArea_{};
  bool stale_ = false;  // the window was exposed, resized, ...
  std::deque<Key> keys_;
};

int cannotOpenWindow(std::string_view title) {
  std::cerr << title << ": cannot open a window: " << SDL_GetError() << '\n';
  return 1;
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

int runInWindow(std::string_view title, int argc, char** argv, Program program) {
  const std::string tail = commandTail(argc, argv);
  // SDL's own handlers would turn SIGTERM and SIGINT into a quit event,
  // which a program reading a file does not see for a long while.
  platform::endOnSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A program waiting at a menu should not keep the monitor awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  DestroyWatch watch;
  const VideoSession video;
  if (!video.started()) return cannotOpenWindow(title);
  const WindowHandle window{SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                             SDL_WINDOWPOS_UNDEFINED, initialWidth, initialHeight,
                                             SDL_WINDOW_RESIZABLE)};
  if (!window) return cannotOpenWindow(title);
  // The picture only needs copying, which the software renderer does
  // without any graphics driver.
  const RendererHandle renderer{SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE)};
  if (!renderer) return cannotOpenWindow(title);
  watch.watch(window.get());
  SDL_StartTextInput();
  WindowFrontEnd frontEnd(renderer.get(), watch);
  PrinterPort printer(PrinterPort::standardPath());
  Console console(frontEnd, printer);
  const ReadingService reading([&] { frontEnd.serveWhileReading(console.screen()); });
  try {
    return program(console, tail);
  } catch (const SessionEnded&) {
    return 0;
  }
}

}  // namespace platform::sdl
