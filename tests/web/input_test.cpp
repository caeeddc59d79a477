/*
 * Tests how a browser key event, given as its code, its key value and its modifier bits, becomes a
 * PagePress: keys for the program, a window command, or neither. Each test walks a table of cases
 * through pagePress and checks the press's keys, forTheProgram and command together. A press for
 * the program carries no command, and a command press carries no keys and is not for the program.
 * The last test checks that physicalKeyOfCode names codes by their HID usage numbers.
 */
#include "platform/web/input.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::web {
namespace {

using modifier::alt;
using modifier::control;
using modifier::meta;
using modifier::numLock;
using modifier::shift;

// One press and the keys the program should get from it; an empty keys list, as for the euro sign,
// still counts as a press for the program.
struct PressCase {
  std::string_view code;
  std::string_view key;
  unsigned modifiers;
  std::vector<Key> keys;
};

// Short wrappers so each row of the table below fits on one line.
Key character(std::uint8_t c) {
  return Key::character(c);
}

Key extended(std::uint8_t scanCode) {
  return Key::extended(scanCode);
}

// What a press gives the program, as the window's key table gives it.
TEST(PagePress, GivesTheProgramTheKeysOfTheWindowsTable) {
  // On the keypad, code and key differ: Numpad7 gives Home without NumLock, '7' with it, and Shift
  // swaps the two.
  const std::vector<PressCase> cases{
      {"Escape", "Escape", 0, {character(27)}},
      {"Enter", "Enter", 0, {character(13)}},
      {"NumpadEnter", "Enter", numLock, {character(13)}},
      {"Backspace", "Backspace", 0, {character(8)}},
      {"Tab", "Tab", shift, {character(9)}},
      {"ArrowUp", "ArrowUp", 0, {extended(72)}},
      {"ArrowDown", "ArrowDown", numLock, {extended(80)}},
      {"ArrowLeft", "ArrowLeft", 0, {extended(75)}},
      {"ArrowRight", "ArrowRight", 0, {extended(77)}},
      {"PageUp", "PageUp", 0, {extended(73)}},
      {"PageDown", "PageDown", 0, {extended(81)}},
      {"Home", "Home", 0, {extended(71)}},
      {"End", "End", 0, {extended(79)}},
      {"Insert", "Insert", 0, {extended(82)}},
      {"Delete", "Delete", 0, {extended(83)}},
      {"F1", "F1", 0, {extended(59)}},
      {"F5", "F5", 0, {extended(63)}},
      {"F10", "F10", 0, {extended(68)}},
      // The keypad: cursor keys where it types no digits, Shift turning
      // NumLock round; its digits and operators are typed text.
      {"Numpad7", "Home", 0, {extended(71)}},
      {"Numpad7", "7", numLock, {character('7')}},
      {"Numpad7", "Home", numLock | shift, {extended(71)}},
      {"Numpad7", "7", shift, {character('7')}},
      {"Numpad3", "PageDown", 0, {extended(81)}},
      {"Numpad0", "Insert", 0, {extended(82)}},
      {"NumpadDecimal", "Delete", 0, {extended(83)}},
      {"NumpadDecimal", ".", numLock, {character('.')}},
      {"NumpadMultiply", "*", numLock, {character('*')}},
      {"NumpadAdd", "+", 0, {character('+')}},
      // Typed characters, in code page 437.
      {"KeyA", "a", 0, {character('a')}},
      {"KeyA", "A", shift, {character('A')}},
      {"Space", " ", 0, {character(' ')}},
      {"Digit2", "@", control | alt, {character('@')}},  // AltGr
      {"KeyE", "\xC3\xA9", 0, {character(130)}},         // e acute
      {"KeyQ", "q", alt, {character('q')}},
      {"KeyE", "\xE2\x82\xAC", control | alt, {}},  // the euro sign: no PC key
  };
  for (const PressCase& c : cases) {
    const PagePress press = pagePress(c.code, c.key, c.modifiers);
    // Each message names code, key and modifiers, so a failing row can be found although the loop
    // keeps going past it.
    EXPECT_TRUE(press.forTheProgram) << c.code << " " << c.key << " with " << c.modifiers;
    EXPECT_EQ(press.keys, c.keys) << c.code << " " << c.key << " with " << c.modifiers;
    EXPECT_EQ(press.command, std::nullopt) << c.code;
  }
}

// Presses the window keeps for itself become a command, with no keys and nothing for the program.
TEST(PagePress, TheWindowsOwnKeysAreThePagesCommands) {
  struct Case {
    std::string_view code;
    std::string_view key;
    unsigned modifiers;
    WindowCommand command;
  };
  // Extra modifiers do not change PrintScreen, and Alt with either Enter key toggles full screen,
  // while plain Enter gives the program character 13.
  constexpr std::array cases{
      Case{"PrintScreen", "PrintScreen", 0, WindowCommand::saveScreen},
      Case{"PrintScreen", "PrintScreen", shift | numLock, WindowCommand::saveScreen},
      Case{"F11", "F11", 0, WindowCommand::toggleFullScreen},
      Case{"Enter", "Enter", alt, WindowCommand::toggleFullScreen},
      Case{"NumpadEnter", "Enter", alt | numLock, WindowCommand::toggleFullScreen},
  };
  for (const Case& c : cases) {
    const PagePress press = pagePress(c.code, c.key, c.modifiers);
    EXPECT_EQ(press.command, c.command) << c.code << " with " << c.modifiers;
    EXPECT_FALSE(press.forTheProgram) << c.code;
    EXPECT_TRUE(press.keys.empty()) << c.code;
  }
}

// For these presses pagePress claims nothing and gives no command; their keys are not checked.
TEST(PagePress, LeavesTheBrowserItsKeys) {
  struct Case {
    std::string_view code;
    std::string_view key;
    unsigned modifiers;
  };
  // Modifiers alone, NumLock, dead keys and codes outside the table all fall here, even the empty
  // code.
  constexpr std::array cases{
      Case{"KeyR", "r", control},         // reload
      Case{"KeyW", "w", meta},            // close the tab
      Case{"ShiftLeft", "Shift", shift},  // a modifier alone
      Case{"AltRight", "AltGraph", alt},
      Case{"NumLock", "NumLock", 0},
      Case{"Quote", "Dead", 0},               // a dead key waiting for the next
      Case{"ContextMenu", "ContextMenu", 0},  // no key of the window's table
      Case{"", "Unidentified", 0},
  };
  for (const Case& c : cases) {
    const PagePress press = pagePress(c.code, c.key, c.modifiers);
    EXPECT_FALSE(press.forTheProgram) << c.code << " " << c.key;
    EXPECT_EQ(press.command, std::nullopt) << c.code;
  }
}

// The names of the physical keys are the HID usage numbers that SDL's
// scancodes are too.
TEST(PhysicalKeyOfCode, NamesTheKeysByTheirUsageNumbers) {
  struct Case {
    std::string_view code;
    int usage;
  };
  // Rows run from single keys to the keypad and modifier keys; KeyA is expected to give 0.
  constexpr std::array cases{
      Case{"Enter", 40},       Case{"Escape", 41},        Case{"F1", 58},
      Case{"F10", 67},         Case{"F11", 68},           Case{"F12", 69},
      Case{"PrintScreen", 70}, Case{"Home", 74},          Case{"ArrowUp", 82},
      Case{"NumpadEnter", 88}, Case{"Numpad1", 89},       Case{"Numpad9", 97},
      Case{"Numpad0", 98},     Case{"NumpadDecimal", 99}, Case{"ShiftLeft", 225},
      Case{"MetaRight", 231},  Case{"KeyA", 0},
  };
  for (const Case& c : cases) {
    // The result is cast to int, so the table can hold plain usage numbers.
    EXPECT_EQ(static_cast<int>(physicalKeyOfCode(c.code)), c.usage) << c.code;
  }
}

}  // namespace
}  // namespace platform::web
