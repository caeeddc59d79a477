#pragma once
// Keys as the PC keyboard reports them: nothing, a character 1-255, or an
// extended key (code 0 followed by a scan code); and, where a program follows
// its file, the news that the file has changed.

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

struct Key {
  // fileChanged is no key: it arrives only while a program waits on a
  // FileWatch (Console::waitKey), and a key script may give it ({RELOAD}).
  enum class Kind : std::uint8_t { none, character, extended, fileChanged };
  Kind kind = Kind::none;
  std::uint8_t code = 0;  // the character, or the scan code of an extended key

  static constexpr Key character(std::uint8_t c) { return {Kind::character, c}; }
  static constexpr Key extended(std::uint8_t scanCode) { return {Kind::extended, scanCode}; }
  static constexpr Key fileChanged() { return {Kind::fileChanged, 0}; }

  constexpr bool pressed() const { return kind != Kind::none; }
  constexpr bool isCharacter(std::uint8_t c) const { return kind == Kind::character && code == c; }
  constexpr bool isExtended(std::uint8_t scanCode) const {
    return kind == Kind::extended && code == scanCode;
  }
  // The last character of the key: a character itself, an extended key its
  // scan code read as a character (so the Up arrow, 72, reads as "H").
  constexpr char lastCharacter() const { return static_cast<char>(code); }

  friend constexpr bool operator==(Key, Key) = default;
};

namespace keycode {
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t escape = 27;
}  // namespace keycode

namespace scancode {
inline constexpr std::uint8_t f1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t pageUp = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t pageDown = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
}  // namespace scancode

// Keys that came before the program asked for them, first come first
// served: a front end's queue.
class KeyQueue {
 public:
  bool empty() const { return keys_.empty(); }
  void push(Key key) { keys_.push_back(key); }
  void push(const std::vector<Key>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  // The first key, taken from the queue; no key when there is none.
  Key take() {
    if (keys_.empty()) return Key{};
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::deque<Key> keys_;
};

// The keys that pointer gestures stand for while a program waits for a key,
// as the program offers them (a view that turns and zooms): a drag with the
// left button gives one drag key for every `dragStep` pixels it moves on the
// picture seen as 640 x 480, one notch of the wheel one wheel key.
struct PointerKeys {
  int dragStep;
  Key dragLeft, dragRight, dragUp, dragDown;
  Key wheelAway, wheelToward;  // the wheel turned away from the user, towards the user

  friend constexpr bool operator==(const PointerKeys&, const PointerKeys&) = default;
};

}  // namespace platform
