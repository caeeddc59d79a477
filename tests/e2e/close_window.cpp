// Asks a window to close as a window manager does when its close button is
// pressed: a WM_DELETE_WINDOW message. The test's X server runs no manager.
// With --destroy it destroys the window instead, as another client may.
//
// close-window [--destroy] WINDOW-ID

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool askToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  return XSendEvent(display, window, False, NoEventMask, &event) != 0;
}

bool failedRequest = false;

int noteError(Display*, XErrorEvent*) {
  failedRequest = true;
  return 0;
}

bool destroy(Display* display, Window window) {
  XSetErrorHandler(noteError);
  XDestroyWindow(display, window);
  XSync(display, False);
  return !failedRequest;
}

}  // namespace

int main(int argc, char** argv) {
  const bool destroying = argc == 3 && std::string_view(argv[1]) == "--destroy";
  if (argc != 2 && !destroying) {
    std::fprintf(stderr, "usage: close-window [--destroy] WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "close-window: cannot open the display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[argc - 1], nullptr, 0);
  const bool done = destroying ? destroy(display, window) : askToClose(display, window);
  XCloseDisplay(display);
  return done ? 0 : 1;
}
