#include "platform/sdl/window.h"
#include "wirelook-out/wirelook_out.h"

int main(int argc, char** argv) {
  return platform::sdl::runInWindow("wirelook-out", argc, argv, wirelook_out::runWirelookOut);
}
