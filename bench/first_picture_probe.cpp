// A probe for scripts/first-picture, loaded into a program with LD_PRELOAD:
// at the program's first SDL_UpdateWindowSurface that shows a picture (a
// frame that is not black all over), once SDL has handed it to the X
// server, it appends the milliseconds since FIRST_PICTURE_START (the wall
// clock in seconds, as bash's EPOCHREALTIME gives it just before the program
// is started) to the file FIRST_PICTURE_LOG, and ends the program. The black
// frames before it (a window shown while the first file is read) do not
// count. It measures; it is never part of a program.

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Whether the frame shows anything but black.
bool showsPicture(const SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  const std::uint32_t colour = format.Rmask | format.Gmask | format.Bmask;
  const std::uint32_t black = SDL_MapRGB(&format, 0, 0, 0) & colour;
  const auto* rows = static_cast<const std::byte*>(surface.pixels);
  for (int y = 0; y < surface.h; ++y) {
    const std::byte* row = rows + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    for (int x = 0; x < surface.w; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * format.BytesPerPixel,
                  format.BytesPerPixel);
      if ((pixel & colour) != black) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  using Present = int (*)(SDL_Window*);
  static const auto present =
      reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  const int status = present(window);
  const double now = secondsNow();
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || !showsPicture(*surface)) return status;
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
