#include "platform/sdl/destroy_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::sdl {

namespace {

// Xlib calls its error handler without a word of the caller's, so the watch
// keeps what it needs here; a program has one window.
SDL_Window* watchedWindow = nullptr;
Window watchedXWindow = 0;
bool failedRequest = false;
XErrorHandler previousHandler = nullptr;

int takeError(Display* display, XErrorEvent* error) {
  if (watchedXWindow != 0 && error->resourceid == watchedXWindow) {
    failedRequest = true;
    return 0;
  }
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

// SDL may make the window anew when it first draws into it, so the X window
// behind it is asked for afresh; none for another window system (Wayland).
void findXWindow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(watchedWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  watchedXWindow = info.info.x11.window;
}

}  // namespace

DestroyWatch::DestroyWatch() {
  previousHandler = XSetErrorHandler(takeError);
}

DestroyWatch::~DestroyWatch() {
  XSetErrorHandler(previousHandler);
  watchedWindow = nullptr;
  watchedXWindow = 0;
}

void DestroyWatch::watch(SDL_Window* window) {
  watchedWindow = window;
  findXWindow();
  if (watchedXWindow != 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool DestroyWatch::destroyedBy(const SDL_Event& event) const {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify) return false;
  findXWindow();
  return x.xdestroywindow.window == watchedXWindow;
}

bool DestroyWatch::destroyed() const {
  return failedRequest;
}

}  // namespace platform::sdl
