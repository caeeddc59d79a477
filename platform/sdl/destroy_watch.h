#pragma once
// Another client may destroy the window (a session manager, an X tool). The
// requests that still name it then fail, and Xlib's own handler of X errors
// would end the program with status 1 and a message; the watch takes those
// errors and tells the front end, which ends the session as a closed window
// does. Only X11 windows need watching.

#include <SDL.h>

namespace platform::sdl {

// Made before SDL's video starts and ended after it has stopped: SDL's own
// handler passes the errors on to the watch's, and the errors of the
// window's last requests come in as SDL closes the display.
class DestroyWatch {
 public:
  DestroyWatch();
  ~DestroyWatch();
  DestroyWatch(const DestroyWatch&) = delete;
  DestroyWatch& operator=(const DestroyWatch&) = delete;

  void watch(SDL_Window* window);

  // The window is gone: its destruction was announced in `event` (SDL's
  // window-system events are on), or a request naming it failed.
  bool destroyedBy(const SDL_Event& event) const;
  bool destroyed() const;
};

}  // namespace platform::sdl
