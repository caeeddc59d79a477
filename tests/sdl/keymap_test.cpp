/*
 * Tests the SDL keyboard translation. keyFromKeyDown turns a scancode and modifier state into an
 * optional Key, and keysFromText turns typed UTF-8 into character Keys. windowCommand picks out
 * the keys the window handles itself, and onlyModifies marks keys that only change modifiers. Keys
 * that type text are expected to give nothing on key-down, so their text is the only Key a press
 * yields. The keypad ties the two paths together: it gives a cursor Key exactly when it does not
 * type a digit.
 */
#include "platform/sdl/keymap.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::sdl {
namespace {

// One scancode and the Key that keyFromKeyDown is expected to give for it.
struct PressCase {
  SDL_Scancode scancode;
  Key key;
};

// Keys that never type text; NumLock and Shift change nothing.
constexpr std::array namedKeys{
    PressCase{SDL_SCANCODE_ESCAPE, Key::character(27)},
    PressCase{SDL_SCANCODE_RETURN, Key::character(13)},
    PressCase{SDL_SCANCODE_KP_ENTER, Key::character(13)},
    PressCase{SDL_SCANCODE_BACKSPACE, Key::character(8)},
    PressCase{SDL_SCANCODE_TAB, Key::character(9)},
    PressCase{SDL_SCANCODE_HOME, Key::extended(71)},
    PressCase{SDL_SCANCODE_UP, Key::extended(72)},
    PressCase{SDL_SCANCODE_PAGEUP, Key::extended(73)},
    PressCase{SDL_SCANCODE_LEFT, Key::extended(75)},
    PressCase{SDL_SCANCODE_RIGHT, Key::extended(77)},
    PressCase{SDL_SCANCODE_END, Key::extended(79)},
    PressCase{SDL_SCANCODE_DOWN, Key::extended(80)},
    PressCase{SDL_SCANCODE_PAGEDOWN, Key::extended(81)},
    PressCase{SDL_SCANCODE_INSERT, Key::extended(82)},
    PressCase{SDL_SCANCODE_DELETE, Key::extended(83)},
    PressCase{SDL_SCANCODE_F1, Key::extended(59)},
    PressCase{SDL_SCANCODE_F2, Key::extended(60)},
    PressCase{SDL_SCANCODE_F3, Key::extended(61)},
    PressCase{SDL_SCANCODE_F4, Key::extended(62)},
    PressCase{SDL_SCANCODE_F5, Key::extended(63)},
    PressCase{SDL_SCANCODE_F6, Key::extended(64)},
    PressCase{SDL_SCANCODE_F7, Key::extended(65)},
    PressCase{SDL_SCANCODE_F8, Key::extended(66)},
    PressCase{SDL_SCANCODE_F9, Key::extended(67)},
    PressCase{SDL_SCANCODE_F10, Key::extended(68)},
};

// The keypad as cursor keys, when it does not type digits.
constexpr std::array keypadKeys{
    PressCase{SDL_SCANCODE_KP_7, Key::extended(71)},
    PressCase{SDL_SCANCODE_KP_8, Key::extended(72)},
    PressCase{SDL_SCANCODE_KP_9, Key::extended(73)},
    PressCase{SDL_SCANCODE_KP_4, Key::extended(75)},
    PressCase{SDL_SCANCODE_KP_6, Key::extended(77)},
    PressCase{SDL_SCANCODE_KP_1, Key::extended(79)},
    PressCase{SDL_SCANCODE_KP_2, Key::extended(80)},
    PressCase{SDL_SCANCODE_KP_3, Key::extended(81)},
    PressCase{SDL_SCANCODE_KP_0, Key::extended(82)},
    PressCase{SDL_SCANCODE_KP_PERIOD, Key::extended(83)},
};

// No modifiers, NumLock alone, left Shift alone, and NumLock with right Shift, so the tests see
// both Shift bits and every pairing of NumLock with Shift.
constexpr std::array<Uint16, 4> modifierStates{KMOD_NONE, KMOD_NUM, KMOD_LSHIFT,
                                               KMOD_NUM | KMOD_RSHIFT};

// Every named key must give the same Key in all four states, so a mapping that let NumLock or
// Shift change one of them fails here.
TEST(KeyFromKeyDown, NamedKeysGiveTheirPcKeysInEveryModifierState) {
  for (const PressCase& c : namedKeys) {
    for (const Uint16 modifiers : modifierStates) {
      EXPECT_EQ(keyFromKeyDown(c.scancode, modifiers), c.key)
          << SDL_GetScancodeName(c.scancode) << " with modifiers " << modifiers;
    }
  }
}

TEST(KeyFromKeyDown, KeypadGivesCursorKeysOnlyWhenItDoesNotTypeDigits) {
  struct State {
    Uint16 modifiers;
    bool typesDigits;
  };
  // NumLock and Shift cancel out: the keypad types digits when exactly one of them is on, and
  // CapsLock changes nothing, so KMOD_NUM | KMOD_CAPS still counts as typing digits and gives
  // nullopt.
  constexpr std::array states{
      State{KMOD_NONE, false},
      State{KMOD_NUM, true},
      State{KMOD_NUM | KMOD_CAPS, true},
      State{KMOD_LSHIFT, true},              // Shift types digits with NumLock off
      State{KMOD_NUM | KMOD_RSHIFT, false},  // and gives cursor keys with it on
  };
  // When the keypad does not type digits, each keypad key must give the same Key as the named key
  // it stands for; for example, KP_7 and HOME both give extended 71.
  for (const PressCase& c : keypadKeys) {
    for (const State& state : states) {
      const std::optional<Key> expected =
          state.typesDigits ? std::nullopt : std::optional<Key>(c.key);
      EXPECT_EQ(keyFromKeyDown(c.scancode, state.modifiers), expected)
          << SDL_GetScancodeName(c.scancode) << " with modifiers " << state.modifiers;
    }
  }
}

TEST(KeyFromKeyDown, KeysThatTypeGiveNothingSoTheirTextIsTheOnlyKey) {
  // Letters, digits, space, the keypad operators, KP_5, a Shift key and F11 must give nullopt in
  // all four states. KP_5 has no cursor Key even with NumLock off, and F11 is a window command
  // tested below.
  constexpr std::array typing{
      SDL_SCANCODE_A,         SDL_SCANCODE_Z,       SDL_SCANCODE_1,        SDL_SCANCODE_SPACE,
      SDL_SCANCODE_MINUS,     SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_MULTIPLY,
      SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_KP_5,    SDL_SCANCODE_LSHIFT,   SDL_SCANCODE_F11};
  for (const SDL_Scancode scancode : typing) {
    for (const Uint16 modifiers : modifierStates) {
      EXPECT_EQ(keyFromKeyDown(scancode, modifiers), std::nullopt)
          << SDL_GetScancodeName(scancode) << " with modifiers " << modifiers;
    }
  }
}

TEST(WindowCommand, PrintScreenAndF12SaveAltEnterAndF11SwitchTheFullScreen) {
  struct Case {
    SDL_Scancode scancode;
    Uint16 modifiers;
    std::optional<WindowCommand> command;
  };
  constexpr auto save = WindowCommand::saveScreen;
  constexpr auto full = WindowCommand::toggleFullScreen;
  // PrintScreen and F12 save, and F11 switches, whatever the modifiers. Either Enter key switches
  // only while an Alt is down, so Ctrl+Shift+Enter, keypad Enter with NumLock, and Alt+Escape give
  // nullopt.
  constexpr std::array cases{
      Case{SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, save},
      Case{SDL_SCANCODE_PRINTSCREEN, KMOD_LSHIFT | KMOD_NUM, save},
      Case{SDL_SCANCODE_F12, KMOD_NONE, save},
      Case{SDL_SCANCODE_F12, KMOD_LCTRL | KMOD_NUM, save},
      Case{SDL_SCANCODE_F11, KMOD_NONE, full},
      Case{SDL_SCANCODE_F11, KMOD_NUM, full},
      Case{SDL_SCANCODE_RETURN, KMOD_LALT, full},
      Case{SDL_SCANCODE_RETURN, KMOD_RALT | KMOD_NUM, full},
      Case{SDL_SCANCODE_KP_ENTER, KMOD_LALT, full},
      // Enter without Alt, and the program's keys, are the program's.
      Case{SDL_SCANCODE_RETURN, KMOD_NONE, std::nullopt},
      Case{SDL_SCANCODE_RETURN, KMOD_LCTRL | KMOD_LSHIFT, std::nullopt},
      Case{SDL_SCANCODE_KP_ENTER, KMOD_NUM, std::nullopt},
      Case{SDL_SCANCODE_F10, KMOD_NONE, std::nullopt},
      Case{SDL_SCANCODE_ESCAPE, KMOD_LALT, std::nullopt},
      Case{SDL_SCANCODE_P, KMOD_NONE, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowCommand(c.scancode, c.modifiers), c.command)
        << SDL_GetScancodeName(c.scancode) << " with modifiers " << c.modifiers;
  }
}

TEST(OnlyModifies, ShiftCtrlAltTheLogoKeysAndTheLocks) {
  constexpr std::array modifying{
      SDL_SCANCODE_LSHIFT,   SDL_SCANCODE_RSHIFT,       SDL_SCANCODE_LCTRL,
      SDL_SCANCODE_RCTRL,    SDL_SCANCODE_LALT,         SDL_SCANCODE_RALT,
      SDL_SCANCODE_LGUI,     SDL_SCANCODE_RGUI,         SDL_SCANCODE_MODE,
      SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK};
  constexpr std::array keys{SDL_SCANCODE_A,     SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN,
                            SDL_SCANCODE_SPACE, SDL_SCANCODE_F1,     SDL_SCANCODE_KP_0};
  // The twelve keys above must count as only modifying, including the three locks; the six below,
  // one from each kind of key tested earlier, must not.
  for (const SDL_Scancode scancode : modifying) {
    EXPECT_TRUE(onlyModifies(scancode)) << SDL_GetScancodeName(scancode);
  }
  for (const SDL_Scancode scancode : keys) {
    EXPECT_FALSE(onlyModifies(scancode)) << SDL_GetScancodeName(scancode);
  }
}

// Builds the expected Keys for a list of one-byte codes, so text cases can give their codes as a
// plain list.
std::vector<Key> characters(std::initializer_list<std::uint8_t> codes) {
  std::vector<Key> keys;
  for (const std::uint8_t code : codes) keys.push_back(Key::character(code));
  return keys;
}

TEST(KeysFromText, GivesCodePage437CodesAndDropsWhatItLacks) {
  struct TextCase {
    std::string_view utf8;
    std::vector<Key> keys;
  };
  // Each complete UTF-8 sequence for a character the code page holds gives one Key. A character it
  // lacks, a four-byte sequence, a stray byte or a cut-short sequence gives nothing, and the text
  // around it still comes through, as when the z, euro, z text gives two z keys.
  const std::vector<TextCase> cases{
      {"a", characters({'a'})},
      {"Az 09 ~!", characters({'A', 'z', ' ', '0', '9', ' ', '~', '!'})},
      {"+-*/", characters({'+', '-', '*', '/'})},  // the keypad's operators, once each
      {"\xC3\xA9", characters({130})},             // e acute
      {"\xC3\x87", characters({128})},             // C cedilla, the first upper code
      {"\xC3\x84\xC3\x9F\xC2\xBD", characters({142, 225, 171})},  // A umlaut, sharp s, one half
      {"\xC2\xA0", characters({255})},                            // no-break space, the last code
      {"\xE2\x96\x91\xCF\x80", characters({176, 227})},           // light shade, pi
      {"\xE2\x82\xAC", {}},                                       // euro sign: not in the code page
      {"z\xE2\x82\xACz", characters({'z', 'z'})},
      {"\xF0\x9F\x98\x80", {}},      // four-byte emoji
      {"\xC3\xB5", {}},              // o tilde: Latin-1, not in the code page
      {"\xFFz", characters({'z'})},  // a byte that starts nothing
      {"\xC3z", characters({'z'})},  // a sequence cut short
      {"\xC3", {}},                  // cut short at the end
      {"", {}},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(keysFromText(c.utf8), c.keys) << "text \"" << c.utf8 << '"';
  }
}

}  // namespace
}  // namespace platform::sdl
