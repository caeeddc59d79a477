/*
 * Starts the program through platform::sdl::runInWindow and returns its exit status.
 */
#include "lobedeck/lobedeck.h"
#include "platform/sdl/window.h"

int main(int argc, char** argv) {
  return platform::sdl::runInWindow("lobedeck", argc, argv, lobedeck::runLobedeck);
}
