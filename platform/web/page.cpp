#include "platform/web/page.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/filewatch.h"
#include "platform/pointer.h"
#include "platform/printer.h"
#include "platform/title.h"
#include "platform/web/input.h"

namespace platform::web {

namespace {

using Clock = std::chrono::steady_clock;

// What the page's script does for the front end (page.h).
EM_JS(void, showPicture, (const void* rgba, int width, int height),
      { Module.page.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, showTitle, (const char* title), { Module.page.setTitle(UTF8ToString(title)); });
EM_ASYNC_JS(void, awaitEvent, (int milliseconds), { await Module.page.nextEvent(milliseconds); });
// The canvas pixels as a PNG file's bytes, which the browser's encoder
// writes, in memory taken with malloc; their count in `size`.
EM_JS(std::uint8_t*, encodePng, (const void* rgba, int width, int height, int* size), {
  const png = Module.page.png(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
  const bytes = _malloc(png.length);
  HEAPU8.set(png, bytes);
  HEAP32[size >> 2] = png.length;
  return bytes;
});

// A file written anew counts once it has stayed so for FileWatch's settling
// time, which the viewer sees at its next looks; the front end wakes for
// them until then.
constexpr Clock::duration settlingLooks = FileWatch::settleTime + 2 * FileWatch::lookInterval;
constexpr int lookMilliseconds =
    std::chrono::duration_cast<std::chrono::milliseconds>(FileWatch::lookInterval).count();

// The palette as canvas pixels: red, green, blue and an opaque alpha, byte
// by byte in WebAssembly's little-endian memory.
std::uint32_t canvasPixel(std::uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}

class PageFrontEnd final : public FrontEnd {
 public:
  explicit PageFrontEnd(std::string_view name) : title_(name) {
    for (std::size_t i = 0; i < paletteRgb.size(); ++i) palette_[i] = canvasPixel(paletteRgb[i]);
    showTitle(title_.text().c_str());
  }

  Key pollKey(const Screen& screen) override {
    show(screen);
    if (keys_.empty() && !stopping_) awaitEvent(Clock::now() < settling_ ? lookMilliseconds : -1);
    if (stopping_) throw SessionEnded{};
    return keys_.take();
  }

  void nameFile(std::string_view fileName) override {
    title_.nameFile(fileName);
    showTitle(title_.text().c_str());
  }

  void noteFile(std::string_view note) override {
    title_.noteFile(note);
    showTitle(title_.text().c_str());
  }

  void nameView(std::string_view view) override {
    title_.nameView(view);
    showTitle(title_.text().c_str());
  }

  void namePart(std::string_view part) override {
    title_.namePart(part);
    showTitle(title_.text().c_str());
  }

  void offerPointerKeys(const PointerKeys* keys) override {
    pointerKeys_ = keys;
    if (keys == nullptr) drag_.forget();
  }

  // The picture of PrintScreen and replay, as the browser encodes it: the
  // same pixels in other bytes.
  std::string pngPicture(const Screen& screen) override {
    paint(screen);
    int size = 0;
    std::uint8_t* bytes =
        encodePng(picture_.data(), screen.geometry.width, screen.geometry.height, &size);
    std::string png(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    std::free(bytes);
    return png;
  }

  // The screen into the canvas, when it changed since it was shown.
  void show(const Screen& screen) {
    if (shownVersion_ == screen.version) return;
    paint(screen);
    showPicture(picture_.data(), screen.geometry.width, screen.geometry.height);
    shownVersion_ = screen.version;
  }

  // The screen as canvas pixels.
  void paint(const Screen& screen) {
    picture_.resize(screen.pixels.size());
    for (std::size_t i = 0; i < picture_.size(); ++i) picture_[i] = palette_[screen.pixels[i]];
  }

  void take(const std::vector<Key>& keys) { keys_.push(keys); }

  // Gestures become the keys the program offers for them; where it offers
  // none they do nothing.
  void point(PointerEvent event, PicturePoint at, int notches) {
    if (pointerKeys_ == nullptr) return;
    switch (event) {
      case PointerEvent::press:
        drag_.press(at);
        break;
      case PointerEvent::move:
        take(drag_.moveTo(*pointerKeys_, at));
        break;
      case PointerEvent::release:
        drag_.forget();
        break;
      case PointerEvent::wheel:
        take(wheelKeys(*pointerKeys_, notches));
        break;
    }
  }

  void fileChanged() { settling_ = Clock::now() + settlingLooks; }
  void stop() { stopping_ = true; }

 private:
  Title title_;
  std::uint32_t palette_[16]{};
  std::vector<std::uint32_t> picture_;
  std::optional<std::uint64_t> shownVersion_;
  KeyQueue keys_;
  const PointerKeys* pointerKeys_ = nullptr;
  Drag drag_;
  Clock::time_point settling_{};  // until when a changed file settles
  bool stopping_ = false;
};

// The front end of the program that runs, if one does.
PageFrontEnd* running = nullptr;

}  // namespace

int runInPage(std::string_view name, std::string_view commandTail, Program program) {
  // emscripten starts a module with a file-creation mask of 0777, under
  // which every new file (a saved plot, a screenshot) would be made without
  // any permission, and the page could not read it back; a desktop
  // session's mask instead.
  ::umask(022);
  PageFrontEnd frontEnd(name);
  PrinterPort printer = PrinterPort::standard();
  Console console(frontEnd, printer);
  running = &frontEnd;
  int status = 0;
  try {
    status = program(console, commandTail);
  } catch (const SessionEnded&) {
    status = 0;
  }
  frontEnd.show(console.screen());
  running = nullptr;
  return status;
}

}  // namespace platform::web

using platform::web::running;

extern "C" {

EMSCRIPTEN_KEEPALIVE int pageKeyDown(const char* code, const char* key, unsigned modifiers) {
  const platform::web::PagePress press = platform::web::pagePress(code, key, modifiers);
  if (press.command) return *press.command == platform::WindowCommand::saveScreen ? 2 : 3;
  if (!press.forTheProgram) return 0;
  if (running != nullptr) running->take(press.keys);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void pagePointer(int event, int x, int y, int width, int height, int notches) {
  if (running == nullptr) return;
  running->point(static_cast<platform::web::PointerEvent>(event),
                 platform::picturePoint({0, 0, width, height}, x, y), notches);
}

EMSCRIPTEN_KEEPALIVE void pageFileChanged() {
  if (running != nullptr) running->fileChanged();
}

EMSCRIPTEN_KEEPALIVE void pageStop() {
  if (running != nullptr) running->stop();
}
}
