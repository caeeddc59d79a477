// A probe for scripts/first-picture, loaded into a program with LD_PRELOAD:
// at the program's first SDL_UpdateWindowSurface or
// SDL_UpdateWindowSurfaceRects that shows a picture (what it presents is
// not black all over), once SDL has handed it to the X server, it appends
// the milliseconds since FIRST_PICTURE_START (the wall clock in seconds, as
// bash's EPOCHREALTIME gives it just before the program is started) to the
// file FIRST_PICTURE_LOG, and ends the program. The black frames before it
// (a window shown while the first file is read) do not count. It measures;
// it is never part of a program.

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Whether the rectangles presented show anything but black.
bool showsPicture(const SDL_Surface& surface, const SDL_Rect* rects, int count) {
  const SDL_PixelFormat& format = *surface.format;
  const std::uint32_t colour = format.Rmask | format.Gmask | format.Bmask;
  const std::uint32_t black = SDL_MapRGB(&format, 0, 0, 0) & colour;
  const auto* pixels = static_cast<const std::byte*>(surface.pixels);
  for (const SDL_Rect& rect : std::span(rects, static_cast<std::size_t>(count))) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
      for (int x = rect.x; x < rect.x + rect.w; ++x) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel,
                    pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch +
                        static_cast<std::ptrdiff_t>(x) * format.BytesPerPixel,
                    format.BytesPerPixel);
        if ((pixel & colour) != black) return true;
      }
    }
  }
  return false;
}

// After a present: ends the program with its time when it showed a picture.
void endAtPicture(SDL_Window* window, const SDL_Rect* rects, int count) {
  const double now = secondsNow();
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (rects == nullptr) {
    rects = &whole;
    count = 1;
  }
  if (!showsPicture(*surface, rects, count)) return;
  const char* start = std::getenv("FIRST_PICTURE_START");
  const char* log = std::getenv("FIRST_PICTURE_LOG");
  if (start != nullptr && log != nullptr) {
    if (std::FILE* file = std::fopen(log, "a")) {
      std::fprintf(file, "%.1f\n", (now - std::strtod(start, nullptr)) * 1000);
      std::fclose(file);
    }
  }
  _exit(0);
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  using Present = int (*)(SDL_Window*);
  static const auto present =
      reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  const int status = present(window);
  endAtPicture(window, nullptr, 0);
  return status;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  using Present = int (*)(SDL_Window*, const SDL_Rect*, int);
  static const auto present =
      reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  const int status = present(window, rects, count);
  endAtPicture(window, rects, count);
  return status;
}
