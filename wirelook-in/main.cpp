#include "platform/sdl/window.h"
#include "wirelook-in/wirelook_in.h"

int main(int argc, char** argv) {
  return platform::sdl::runInWindow("wirelook-in", argc, argv, wirelook_in::runWirelookIn);
}
