#pragma once
// SDL keyboard events turned into PC keys by the keyboard's table
// (platform/keyboard.h): SDL's scancodes are the USB HID usage numbers of
// the physical keys. Characters come from text input (keysFromText), the
// keys that type nothing from key presses.

#include <SDL_keyboard.h>

#include <optional>

#include "platform/keyboard.h"

namespace platform::sdl {

// The PC key of a key press, or nothing when the press types a character or
// has no PC key (keyOfPress).
std::optional<Key> keyFromKeyDown(SDL_Scancode scancode, Uint16 modifiers);

// The window's own command of a key press (platform::windowCommand).
std::optional<WindowCommand> windowCommand(SDL_Scancode scancode, Uint16 modifiers);

// Whether the key only modifies or locks others (platform::onlyModifies).
bool onlyModifies(SDL_Scancode scancode);

}  // namespace platform::sdl
