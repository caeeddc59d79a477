// window-demo-replay KEYS SCREEN.png COMMAND-TAIL...
//
// The demo's screen after KEYS, drawn by the headless front end: what the
// window test expects to see in the window. Exit status 0, or 2 when the key
// script is bad or the picture cannot be written.

#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/png.h"
#include "platform/sdl/window.h"
#include "tests/sdl/window_demo.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window-demo-replay KEYS SCREEN.png COMMAND-TAIL...\n");
    return 2;
  }
  const auto keys = platform::headless::parseKeyScript(argv[1]);
  if (!keys) {
    std::fprintf(stderr, "window-demo-replay: bad key script %s\n", argv[1]);
    return 2;
  }
  platform::headless::Session session(*keys);
  session.run(platform::sdl::runWindowDemo, platform::sdl::commandTail(argc - 2, argv + 2));
  return platform::writePng(session.screen(), argv[2]) ? 0 : 2;
}
