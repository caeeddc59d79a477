#pragma once
// The real window: the whole main() of a program whose console is shown in
// an SDL2 window and fed by the real keyboard.

#include <string>
#include <string_view>

#include "platform/report.h"

namespace platform::sdl {

// argv[1..] joined with single blanks: what the program gets as its tail.
std::string commandTail(int argc, char** argv);

// Opens a resizable window (see openingWindow) titled with the program's
// `name`, runs the program on a console shown there with the command tail
// of argv, and returns its status. Closing the window ends the program at
// once with status 0, also while it reads a file, and so does another
// client's destroying the window; SIGTERM, SIGINT and SIGHUP end it as
// endOnSignals says. A program that ends with a failure report keeps its
// last screen in view until a key, a click or the close button. PrintScreen
// and F12 save the screen (saveScreen), Alt+Enter and F11 switch between the
// window and the full screen. Without a display it says so in one line on standard
// error and returns 1.
int runInWindow(std::string_view name, int argc, char** argv, Program program);

}  // namespace platform::sdl
