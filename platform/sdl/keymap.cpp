/*
 * Turns SDL key presses into the keyboard table's PC keys and window commands. A scancode becomes
 * a PhysicalKey by a plain cast, and SDL's modifier bits become a KeyState of shift, alt and num
 * lock. Each exported function hands these to the platform's table.
 */
#include "platform/sdl/keymap.h"

namespace platform::sdl {

namespace {

// The plain cast in physicalKey is right only while these values match; a scancode out of step
// would name another key.
static_assert(SDL_SCANCODE_RETURN == static_cast<int>(PhysicalKey::enter) &&
                  SDL_SCANCODE_F1 == static_cast<int>(PhysicalKey::f1) &&
                  SDL_SCANCODE_PRINTSCREEN == static_cast<int>(PhysicalKey::printScreen) &&
                  SDL_SCANCODE_KP_1 == static_cast<int>(PhysicalKey::keypad1) &&
                  SDL_SCANCODE_KP_PERIOD == static_cast<int>(PhysicalKey::keypadPeriod) &&
                  SDL_SCANCODE_RGUI == static_cast<int>(PhysicalKey::rightGui) &&
                  SDL_SCANCODE_MODE == static_cast<int>(PhysicalKey::modeSwitch),
              "SDL's scancodes are the USB HID usage numbers");

PhysicalKey physicalKey(SDL_Scancode scancode) {
  return static_cast<PhysicalKey>(scancode);
}

KeyState keyState(Uint16 modifiers) {
  // Either side's Shift or Alt counts, as KMOD_SHIFT and KMOD_ALT cover both; for example,
  // KMOD_LSHIFT|KMOD_NUM gives shift and num lock set, alt clear.
  return {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_NUM) != 0};
}

}  // namespace

std::optional<Key> keyFromKeyDown(SDL_Scancode scancode, Uint16 modifiers) {
  return keyOfPress(physicalKey(scancode), keyState(modifiers));
}

std::optional<WindowCommand> windowCommand(SDL_Scancode scancode, Uint16 modifiers) {
  return platform::windowCommand(physicalKey(scancode), keyState(modifiers));
}

// Modifier state is not asked for here; only the physical key decides.
bool onlyModifies(SDL_Scancode scancode) {
  return platform::onlyModifies(physicalKey(scancode));
}

}  // namespace platform::sdl
