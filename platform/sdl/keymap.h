#pragma once
// SDL keyboard events turned into PC keys: characters come from text input
// (as code page 437 codes), the keys that type nothing from key presses.

#include <SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace platform::sdl {

// The PC key of a key press, or nothing when the press types a character
// (that arrives as text input: letters, digits, the keypad's digits with
// NumLock on and its "+-*/" always) or has no PC key.
std::optional<Key> keyFromKeyDown(SDL_Scancode scancode, Uint16 modifiers);

// What the window does with a key press of its own, which the program never
// sees: PrintScreen and F12 save the screen, Alt+Enter and F11 switch
// between the window and the full screen.
enum class WindowCommand { saveScreen, toggleFullScreen };
std::optional<WindowCommand> windowCommand(SDL_Scancode scancode, Uint16 modifiers);

// Whether the key only modifies or locks others (Shift, Ctrl, Alt, the logo
// keys, the locks): pressed alone, it is not yet a key of its own.
bool onlyModifies(SDL_Scancode scancode);

// The characters of a text input event, UTF-8, in code page 437; characters
// that code page lacks are dropped.
std::vector<Key> keysFromText(std::string_view utf8);

}  // namespace platform::sdl
