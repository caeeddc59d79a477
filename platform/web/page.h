#pragma once
// The page: a program's console shown in a canvas of a web page and fed by
// the page's keyboard and pointer, in a WebAssembly build (emscripten, with
// ASYNCIFY, so that the programs' key loops run unchanged).
//
// The page's script provides the other half as Module.page:
//   show(rgba, width, height)  draws the screen's pixels into the canvas
//   setTitle(text)             the title of the program's window
//   nextEvent(milliseconds)    a promise that is kept at the page's next
//                              event, or after that long (never when negative)
//   png(rgba, width, height)   the pixels as the bytes of a PNG file
// and hands its events to the functions exported below, waking the program
// where it waits.

#include <string_view>

#include "platform/report.h"

namespace platform::web {

// Runs `program`, named `name`, in the current folder of the module's file
// system on a console shown in the page, and returns its status: the
// program's own, or 0 when the page ended it (pageStop). The last screen
// stays in the canvas: a failure report stays in view as in the window.
// While the program waits for a key it sleeps until an event of the page;
// only while a changed file settles (pageFileChanged) does it look again at
// the pace at which the viewers look at their file.
int runInPage(std::string_view name, std::string_view commandTail, Program program);

// The pointer events of pagePointer.
enum class PointerEvent { press, move, release, wheel };

}  // namespace platform::web

// The page's events, called by its script.
extern "C" {
// A key pressed (KeyboardEvent.code and .key, the modifier bits of input.h):
// 0 when the press is the browser's, 1 when it gave the program its keys (or
// none, typing a character the PC lacks), 2 for the page's command to save
// the screen, 3 for its command to switch the full screen.
int pageKeyDown(const char* code, const char* key, unsigned modifiers);

// A PointerEvent: the left button pressed, the pointer moved with it held,
// the button let go, at (x, y) of a picture of width x height page pixels;
// or `notches` of the wheel, positive away from the user.
void pagePointer(int event, int x, int y, int width, int height, int notches);

// The file the program follows has been written anew in the file system.
void pageFileChanged();

// Ends the program that runs at its next wait for a key.
void pageStop();
}
