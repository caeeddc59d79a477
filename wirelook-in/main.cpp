#include <iostream>
#include <string_view>

#include "platform/sdl/window.h"
#include "wirelook-in/wirelook_in.h"

int main(int argc, char** argv) {
  // The flat deck goes to standard output, without a window.
  if (argc > 1 && std::string_view(argv[1]) == "--flatten") {
    return wirelook_in::flattenDeck(platform::sdl::commandTail(argc - 1, argv + 1), std::cout,
                                    std::cerr);
  }
  return platform::sdl::runInWindow("wirelook-in", argc, argv, wirelook_in::runWirelookIn);
}
