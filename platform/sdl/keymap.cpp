#include "platform/sdl/keymap.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/detail/cp437.h"

namespace platform::sdl {

namespace {

struct KeyOfScancode {
  SDL_Scancode scancode;
  Key key;
};

// Keys that type nothing, whatever the state of NumLock.
constexpr std::array namedKeys{
    KeyOfScancode{SDL_SCANCODE_ESCAPE, Key::character(keycode::escape)},
    KeyOfScancode{SDL_SCANCODE_RETURN, Key::character(keycode::enter)},
    KeyOfScancode{SDL_SCANCODE_KP_ENTER, Key::character(keycode::enter)},
    KeyOfScancode{SDL_SCANCODE_BACKSPACE, Key::character(keycode::backspace)},
    KeyOfScancode{SDL_SCANCODE_TAB, Key::character(keycode::tab)},
    KeyOfScancode{SDL_SCANCODE_HOME, Key::extended(scancode::home)},
    KeyOfScancode{SDL_SCANCODE_UP, Key::extended(scancode::up)},
    KeyOfScancode{SDL_SCANCODE_PAGEUP, Key::extended(scancode::pageUp)},
    KeyOfScancode{SDL_SCANCODE_LEFT, Key::extended(scancode::left)},
    KeyOfScancode{SDL_SCANCODE_RIGHT, Key::extended(scancode::right)},
    KeyOfScancode{SDL_SCANCODE_END, Key::extended(scancode::end)},
    KeyOfScancode{SDL_SCANCODE_DOWN, Key::extended(scancode::down)},
    KeyOfScancode{SDL_SCANCODE_PAGEDOWN, Key::extended(scancode::pageDown)},
    KeyOfScancode{SDL_SCANCODE_INSERT, Key::extended(scancode::insert)},
    KeyOfScancode{SDL_SCANCODE_DELETE, Key::extended(scancode::del)},
    KeyOfScancode{SDL_SCANCODE_F1, Key::extended(scancode::f1)},
    KeyOfScancode{SDL_SCANCODE_F2, Key::extended(scancode::f1 + 1)},
    KeyOfScancode{SDL_SCANCODE_F3, Key::extended(scancode::f1 + 2)},
    KeyOfScancode{SDL_SCANCODE_F4, Key::extended(scancode::f1 + 3)},
    KeyOfScancode{SDL_SCANCODE_F5, Key::extended(scancode::f1 + 4)},
    KeyOfScancode{SDL_SCANCODE_F6, Key::extended(scancode::f1 + 5)},
    KeyOfScancode{SDL_SCANCODE_F7, Key::extended(scancode::f1 + 6)},
    KeyOfScancode{SDL_SCANCODE_F8, Key::extended(scancode::f1 + 7)},
    KeyOfScancode{SDL_SCANCODE_F9, Key::extended(scancode::f1 + 8)},
    KeyOfScancode{SDL_SCANCODE_F10, Key::extended(scancode::f1 + 9)},
};

// The keypad with NumLock off; with NumLock on these keys type digits and
// the point, which arrive as text input. Shift turns NumLock round for the
// moment, as on the PC.
constexpr std::array keypadKeys{
    KeyOfScancode{SDL_SCANCODE_KP_7, Key::extended(scancode::home)},
    KeyOfScancode{SDL_SCANCODE_KP_8, Key::extended(scancode::up)},
    KeyOfScancode{SDL_SCANCODE_KP_9, Key::extended(scancode::pageUp)},
    KeyOfScancode{SDL_SCANCODE_KP_4, Key::extended(scancode::left)},
    KeyOfScancode{SDL_SCANCODE_KP_6, Key::extended(scancode::right)},
    KeyOfScancode{SDL_SCANCODE_KP_1, Key::extended(scancode::end)},
    KeyOfScancode{SDL_SCANCODE_KP_2, Key::extended(scancode::down)},
    KeyOfScancode{SDL_SCANCODE_KP_3, Key::extended(scancode::pageDown)},
    KeyOfScancode{SDL_SCANCODE_KP_0, Key::extended(scancode::insert)},
    KeyOfScancode{SDL_SCANCODE_KP_PERIOD, Key::extended(scancode::del)},
};

struct CommandKey {
  SDL_Scancode scancode;
  Uint16 modifiers;  // one of these must be held; 0 for none
  WindowCommand command;
};

constexpr std::array commandKeys{
    CommandKey{SDL_SCANCODE_PRINTSCREEN, 0, WindowCommand::saveScreen},
    // Window managers often keep Print for a screenshot tool of their own.
    CommandKey{SDL_SCANCODE_F12, 0, WindowCommand::saveScreen},
    CommandKey{SDL_SCANCODE_F11, 0, WindowCommand::toggleFullScreen},
    CommandKey{SDL_SCANCODE_RETURN, KMOD_ALT, WindowCommand::toggleFullScreen},
    CommandKey{SDL_SCANCODE_KP_ENTER, KMOD_ALT, WindowCommand::toggleFullScreen},
};

constexpr std::array modifierKeys{
    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT,   SDL_SCANCODE_LCTRL,        SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LALT,   SDL_SCANCODE_RALT,     SDL_SCANCODE_LGUI,         SDL_SCANCODE_RGUI,
    SDL_SCANCODE_MODE,   SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK,
};

template <std::size_t n>
std::optional<Key> lookUp(const std::array<KeyOfScancode, n>& table, SDL_Scancode scancode) {
  const auto* found = std::find_if(table.begin(), table.end(), [scancode](const KeyOfScancode& k) {
    return k.scancode == scancode;
  });
  if (found == table.end()) return std::nullopt;
  return found->key;
}

// Printable ASCII keeps its code; the rest is looked up in the upper half.
std::optional<std::uint8_t> cp437Code(char32_t c) {
  if (c >= U' ' && c <= U'~') return static_cast<std::uint8_t>(c);
  const auto upperHalf = detail::cp437.begin() + 128;
  const auto found = std::find(upperHalf, detail::cp437.end(), c);
  if (found == detail::cp437.end()) return std::nullopt;
  return static_cast<std::uint8_t>(found - detail::cp437.begin());
}

// Length of a UTF-8 sequence from its first byte; 0 for a byte that cannot
// start one.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The character whose sequence starts at `at`; a malformed sequence yields
// nothing and `length` 1, so decoding goes on at the next byte.
std::optional<char32_t> decodeAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = sequenceLength(lead);
  if (length == 0 || at + length > text.size()) {
    length = 1;
    return std::nullopt;
  }
  // Payload bits of the lead byte: 7, 5, 4 or 3 of them.
  constexpr std::array<unsigned char, 5> leadMask{0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = lead & leadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      length = 1;
      return std::nullopt;
    }
    c = (c << 6) | (next & 0x3Fu);
  }
  return c;
}

}  // namespace

std::optional<Key> keyFromKeyDown(SDL_Scancode scancode, Uint16 modifiers) {
  if (const std::optional<Key> key = lookUp(namedKeys, scancode)) return key;
  const bool numLock = (modifiers & KMOD_NUM) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  if (numLock != shift) return std::nullopt;
  return lookUp(keypadKeys, scancode);
}

std::optional<WindowCommand> windowCommand(SDL_Scancode scancode, Uint16 modifiers) {
  const auto* found =
      std::find_if(commandKeys.begin(), commandKeys.end(), [=](const CommandKey& k) {
        return k.scancode == scancode && (k.modifiers == 0 || (modifiers & k.modifiers) != 0);
      });
  if (found == commandKeys.end()) return std::nullopt;
  return found->command;
}

bool onlyModifies(SDL_Scancode scancode) {
  return std::find(modifierKeys.begin(), modifierKeys.end(), scancode) != modifierKeys.end();
}

std::vector<Key> keysFromText(std::string_view utf8) {
  std::vector<Key> keys;
  std::size_t length = 0;
  for (std::size_t at = 0; at < utf8.size(); at += length) {
    const std::optional<char32_t> c = decodeAt(utf8, at, length);
    const std::optional<std::uint8_t> code = c ? cp437Code(*c) : std::nullopt;
    if (code) keys.push_back(Key::character(*code));
  }
  return keys;
}

}  // namespace platform::sdl
