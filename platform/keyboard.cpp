#include "platform/keyboard.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/detail/cp437.h"

namespace platform {

namespace {

struct KeyOfPhysicalKey {
  PhysicalKey physical;
  Key key;
};

constexpr KeyOfPhysicalKey functionKeyOf(int number) {
  return {functionKey(number), Key::extended(static_cast<std::uint8_t>(scancode::f1 + number - 1))};
}

constexpr KeyOfPhysicalKey keypadKeyOf(int digit, Key key) {
  return {keypadDigit(digit), key};
}

// Keys that type nothing, whatever the state of NumLock.
constexpr std::array namedKeys{
    KeyOfPhysicalKey{PhysicalKey::escape, Key::character(keycode::escape)},
    KeyOfPhysicalKey{PhysicalKey::enter, Key::character(keycode::enter)},
    KeyOfPhysicalKey{PhysicalKey::keypadEnter, Key::character(keycode::enter)},
    KeyOfPhysicalKey{PhysicalKey::backspace, Key::character(keycode::backspace)},
    KeyOfPhysicalKey{PhysicalKey::tab, Key::character(keycode::tab)},
    KeyOfPhysicalKey{PhysicalKey::home, Key::extended(scancode::home)},
    KeyOfPhysicalKey{PhysicalKey::up, Key::extended(scancode::up)},
    KeyOfPhysicalKey{PhysicalKey::pageUp, Key::extended(scancode::pageUp)},
    KeyOfPhysicalKey{PhysicalKey::left, Key::extended(scancode::left)},
    KeyOfPhysicalKey{PhysicalKey::right, Key::extended(scancode::right)},
    KeyOfPhysicalKey{PhysicalKey::end, Key::extended(scancode::end)},
    KeyOfPhysicalKey{PhysicalKey::down, Key::extended(scancode::down)},
    KeyOfPhysicalKey{PhysicalKey::pageDown, Key::extended(scancode::pageDown)},
    KeyOfPhysicalKey{PhysicalKey::insert, Key::extended(scancode::insert)},
    KeyOfPhysicalKey{PhysicalKey::del, Key::extended(scancode::del)},
    functionKeyOf(1),
    functionKeyOf(2),
    functionKeyOf(3),
    functionKeyOf(4),
    functionKeyOf(5),
    functionKeyOf(6),
    functionKeyOf(7),
    functionKeyOf(8),
    functionKeyOf(9),
    functionKeyOf(10),
};

// The keypad with NumLock off; with NumLock on these keys type digits and
// the point, which arrive as text. Shift turns NumLock round for the moment,
// as on the PC.
constexpr std::array keypadKeys{
    keypadKeyOf(7, Key::extended(scancode::home)),
    keypadKeyOf(8, Key::extended(scancode::up)),
    keypadKeyOf(9, Key::extended(scancode::pageUp)),
    keypadKeyOf(4, Key::extended(scancode::left)),
    keypadKeyOf(6, Key::extended(scancode::right)),
    keypadKeyOf(1, Key::extended(scancode::end)),
    keypadKeyOf(2, Key::extended(scancode::down)),
    keypadKeyOf(3, Key::extended(scancode::pageDown)),
    keypadKeyOf(0, Key::extended(scancode::insert)),
    KeyOfPhysicalKey{PhysicalKey::keypadPeriod, Key::extended(scancode::del)},
};

struct CommandKey {
  PhysicalKey physical;
  bool withAlt;  // only with Alt held; otherwise whatever is held
  WindowCommand command;
};

constexpr std::array commandKeys{
    CommandKey{PhysicalKey::printScreen, false, WindowCommand::saveScreen},
    // Window managers often keep Print for a screenshot tool of their own.
    CommandKey{PhysicalKey::f12, false, WindowCommand::saveScreen},
    CommandKey{PhysicalKey::f11, false, WindowCommand::toggleFullScreen},
    CommandKey{PhysicalKey::enter, true, WindowCommand::toggleFullScreen},
    CommandKey{PhysicalKey::keypadEnter, true, WindowCommand::toggleFullScreen},
};

constexpr std::array modifierKeys{
    PhysicalKey::leftShift,    PhysicalKey::rightShift, PhysicalKey::leftControl,
    PhysicalKey::rightControl, PhysicalKey::leftAlt,    PhysicalKey::rightAlt,
    PhysicalKey::leftGui,      PhysicalKey::rightGui,   PhysicalKey::modeSwitch,
    PhysicalKey::capsLock,     PhysicalKey::numLock,    PhysicalKey::scrollLock,
};

template <std::size_t n>
std::optional<Key> lookUp(const std::array<KeyOfPhysicalKey, n>& table, PhysicalKey physical) {
  const auto* found =
      std::find_if(table.begin(), table.end(),
                   [physical](const KeyOfPhysicalKey& k) { return k.physical == physical; });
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

std::optional<Key> keyOfPress(PhysicalKey key, KeyState state) {
  if (const std::optional<Key> named = lookUp(namedKeys, key)) return named;
  if (state.numLock != state.shift) return std::nullopt;
  return lookUp(keypadKeys, key);
}

std::optional<WindowCommand> windowCommand(PhysicalKey key, KeyState state) {
  const auto* found = std::find_if(
      commandKeys.begin(), commandKeys.end(),
      [=](const CommandKey& k) { return k.physical == key && (!k.withAlt || state.alt); });
  if (found == commandKeys.end()) return std::nullopt;
  return found->command;
}

bool onlyModifies(PhysicalKey key) {
  return std::find(modifierKeys.begin(), modifierKeys.end(), key) != modifierKeys.end();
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

}  // namespace platform
