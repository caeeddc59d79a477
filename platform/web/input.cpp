/*
 * Turns a browser keyboard event into what the page does with it. physicalKeyOfCode looks the
 * event's code up in the codes table. pagePress then tries, in order, a window command, the PC key
 * that the key table gives for the physical key and its shift, alt and numLock state, and finally
 * the typed character through keysFromText. A typed character is used only when neither Ctrl
 * (without Alt) nor the logo key is held and the key name is a single UTF-8 character.
 */
#include "platform/web/input.h"

#include <array>

#include "platform/table.h"

namespace platform::web {

namespace {

// One row of codes: a KeyboardEvent.code name and the physical key it stands for.
struct CodeOfKey {
  std::string_view code;
  PhysicalKey physical;
};

// The UI Events names of the keys that the key table names.
constexpr std::array codes{
    CodeOfKey{"Enter", PhysicalKey::enter},
    CodeOfKey{"Escape", PhysicalKey::escape},
    CodeOfKey{"Backspace", PhysicalKey::backspace},
    CodeOfKey{"Tab", PhysicalKey::tab},
    CodeOfKey{"CapsLock", PhysicalKey::capsLock},
    CodeOfKey{"F1", functionKey(1)},
    CodeOfKey{"F2", functionKey(2)},
    CodeOfKey{"F3", functionKey(3)},
    CodeOfKey{"F4", functionKey(4)},
    CodeOfKey{"F5", functionKey(5)},
    CodeOfKey{"F6", functionKey(6)},
    CodeOfKey{"F7", functionKey(7)},
    CodeOfKey{"F8", functionKey(8)},
    CodeOfKey{"F9", functionKey(9)},
    CodeOfKey{"F10", functionKey(10)},
    CodeOfKey{"F11", PhysicalKey::f11},
    CodeOfKey{"F12", PhysicalKey::f12},
    CodeOfKey{"PrintScreen", PhysicalKey::printScreen},
    CodeOfKey{"ScrollLock", PhysicalKey::scrollLock},
    CodeOfKey{"Insert", PhysicalKey::insert},
    CodeOfKey{"Home", PhysicalKey::home},
    CodeOfKey{"PageUp", PhysicalKey::pageUp},
    CodeOfKey{"Delete", PhysicalKey::del},
    CodeOfKey{"End", PhysicalKey::end},
    CodeOfKey{"PageDown", PhysicalKey::pageDown},
    CodeOfKey{"ArrowRight", PhysicalKey::right},
    CodeOfKey{"ArrowLeft", PhysicalKey::left},
    CodeOfKey{"ArrowDown", PhysicalKey::down},
    CodeOfKey{"ArrowUp", PhysicalKey::up},
    CodeOfKey{"NumLock", PhysicalKey::numLock},
    CodeOfKey{"NumpadEnter", PhysicalKey::keypadEnter},
    CodeOfKey{"Numpad1", keypadDigit(1)},
    CodeOfKey{"Numpad2", keypadDigit(2)},
    CodeOfKey{"Numpad3", keypadDigit(3)},
    CodeOfKey{"Numpad4", keypadDigit(4)},
    CodeOfKey{"Numpad5", keypadDigit(5)},
    CodeOfKey{"Numpad6", keypadDigit(6)},
    CodeOfKey{"Numpad7", keypadDigit(7)},
    CodeOfKey{"Numpad8", keypadDigit(8)},
    CodeOfKey{"Numpad9", keypadDigit(9)},
    CodeOfKey{"Numpad0", keypadDigit(0)},
    CodeOfKey{"NumpadDecimal", PhysicalKey::keypadPeriod},
    CodeOfKey{"ControlLeft", PhysicalKey::leftControl},
    CodeOfKey{"ShiftLeft", PhysicalKey::leftShift},
    CodeOfKey{"AltLeft", PhysicalKey::leftAlt},
    CodeOfKey{"MetaLeft", PhysicalKey::leftGui},
    CodeOfKey{"ControlRight", PhysicalKey::rightControl},
    CodeOfKey{"ShiftRight", PhysicalKey::rightShift},
    CodeOfKey{"AltRight", PhysicalKey::rightAlt},
    CodeOfKey{"MetaRight", PhysicalKey::rightGui},
};

// A key that types a character has that character as its key; the keys
// that type nothing have names of several letters ("Enter", "Shift").
bool isOneCharacter(std::string_view key) {
  // An empty key name types nothing.
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key.front());
  // Length of a UTF-8 sequence from its lead byte. For "é" (0xC3 0xA9) the lead is 0xC3, so the
  // length is 2, the sizes match and the result is true. For "Enter" the lead 'E' gives 1, but the
  // size is 5, so the result is false.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return key.size() == length;
}

}  // namespace

PhysicalKey physicalKeyOfCode(std::string_view code) {
  // A code missing from the table gives PhysicalKey::none, which the later lookups in pagePress
  // receive as they would any other key.
  const auto* found = findRow(codes, code, &CodeOfKey::code);
  return found == codes.end() ? PhysicalKey::none : found->physical;
}

PagePress pagePress(std::string_view code, std::string_view key, unsigned modifiers) {
  const PhysicalKey physical = physicalKeyOfCode(code);
  // Only shift, alt and numLock go into the key state; control and meta are looked at only for
  // typed characters.
  const KeyState state{(modifiers & modifier::shift) != 0, (modifiers & modifier::alt) != 0,
                       (modifiers & modifier::numLock) != 0};
  // A window command wins over everything else: it carries no keys and is not for the program.
  if (const std::optional<WindowCommand> command = windowCommand(physical, state)) {
    return {command, {}, false};
  }
  // A key in the table gives exactly that PC key, even when Ctrl or the logo key is held, because
  // those are checked only afterwards.
  if (const std::optional<Key> pcKey = keyOfPress(physical, state)) return {{}, {*pcKey}, true};
  // Ctrl or the logo key with a key is the browser's (Ctrl and Alt together
  // are AltGr, which types).
  const bool control = (modifiers & modifier::control) != 0 && !state.alt;
  // The empty PagePress has no command and forTheProgram false, which pageKeyDown returns to the
  // browser as 0.
  if (control || (modifiers & modifier::meta) != 0 || !isOneCharacter(key)) return {};
  // Stays forTheProgram even when keysFromText yields no key, so the browser does not act on the
  // press.
  return {{}, keysFromText(key), true};
}

}  // namespace platform::web
