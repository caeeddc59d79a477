#pragma once
// The keyboard of a front end that people type on, the window's or the
// page's: a press of a physical key with the state of the modifiers, and the
// text it types, turned into PC keys, characters as code page 437 codes. One
// table for every such front end, so that a key does the same everywhere.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace platform {

// A physical key by its USB HID usage number, which SDL's scancodes are too;
// only the keys the tables below name are named here.
enum class PhysicalKey : std::uint16_t {
  none = 0,
  enter = 40,
  escape = 41,
  backspace = 42,
  tab = 43,
  capsLock = 57,
  f1 = 58,  // F1 to F10 are 58 to 67
  f11 = 68,
  f12 = 69,
  printScreen = 70,
  scrollLock = 71,
  insert = 73,
  home = 74,
  pageUp = 75,
  del = 76,
  end = 77,
  pageDown = 78,
  right = 79,
  left = 80,
  down = 81,
  up = 82,
  numLock = 83,
  keypadEnter = 88,
  keypad1 = 89,  // keypad 1 to 9 are 89 to 97
  keypad0 = 98,
  keypadPeriod = 99,
  leftControl = 224,
  leftShift = 225,
  leftAlt = 226,
  leftGui = 227,
  rightControl = 228,
  rightShift = 229,
  rightAlt = 230,
  rightGui = 231,
  modeSwitch = 257,  // AltGr where it is a key of its own (SDL's number)
};

// F1 to F10 by their number, the keypad's digit keys by their digit.
constexpr PhysicalKey functionKey(int number) {
  return static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::f1) + number - 1);
}
constexpr PhysicalKey keypadDigit(int digit) {
  return digit == 0 ? PhysicalKey::keypad0
                    : static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::keypad1) + digit - 1);
}

// The modifiers held, and the NumLock state, at a key press.
struct KeyState {
  bool shift = false;
  bool alt = false;
  bool numLock = false;
};

// The PC key of a press, or nothing when the press types a character (that
// arrives as text: letters, digits, the keypad's digits with NumLock on and
// its "+-*/" always) or has no PC key.
std::optional<Key> keyOfPress(PhysicalKey key, KeyState state);

// What the front end does with a key press of its own, which the program
// never sees: PrintScreen and F12 save the screen, Alt+Enter and F11 switch
// between the window and the full screen.
enum class WindowCommand { saveScreen, toggleFullScreen };
std::optional<WindowCommand> windowCommand(PhysicalKey key, KeyState state);

// Whether the key only modifies or locks others (Shift, Ctrl, Alt, the logo
// keys, the locks): pressed alone, it is not yet a key of its own.
bool onlyModifies(PhysicalKey key);

// The characters of typed text, UTF-8, in code page 437; characters that
// code page lacks are dropped.
std::vector<Key> keysFromText(std::string_view utf8);

}  // namespace platform
