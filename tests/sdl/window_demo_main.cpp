#include "platform/sdl/window.h"
#include "tests/sdl/window_demo.h"

int main(int argc, char** argv) {
  return platform::sdl::runInWindow("window-demo", argc, argv, platform::sdl::runWindowDemo);
}
