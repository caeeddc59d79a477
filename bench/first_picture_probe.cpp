// A probe for scripts/first-picture, loaded into a program with LD_PRELOAD:
// at the program's first SDL_UpdateWindowSurface, once SDL has handed the
// picture to the X server, it appends the milliseconds since FIRST_PICTURE_START
// (the wall clock in seconds, as bash's EPOCHREALTIME gives it just before
// the program is started) to the file FIRST_PICTURE_LOG, and ends the
// program. It measures; it is never part of a program.

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  using Present = int (*)(SDL_Window*);
  static const auto present =
      reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  present(window);
  const double now = secondsNow();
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
