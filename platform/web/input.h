#pragma once
// Keys pressed in the page: a browser's keyboard event (its code, the name
// of the physical key, and its key, the character typed or the name of what
// the key does) turned into the PC keys of the window's key table
// (platform/keyboard.h), so that a key does in the page what it does in the
// window.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform::web {

// The physical key of a KeyboardEvent.code ("ArrowUp", "Numpad7", "F11"),
// for the keys the key table names; PhysicalKey::none for the others.
PhysicalKey physicalKeyOfCode(std::string_view code);

// The modifiers of a keyboard event as the page hands them over, one bit
// each.
namespace modifier {
inline constexpr unsigned shift = 1;
inline constexpr unsigned alt = 2;
inline constexpr unsigned numLock = 4;
inline constexpr unsigned control = 8;
inline constexpr unsigned meta = 16;
}  // namespace modifier

// What a key press does in the page: the page's own command (as the
// window's), or the PC keys it gives the program (none for a character the
// code page lacks), or nothing at all, when the press is the browser's
// (Ctrl or the logo key with a key, a modifier alone).
struct PagePress {
  std::optional<WindowCommand> command;
  std::vector<Key> keys;
  bool forTheProgram = false;
};

PagePress pagePress(std::string_view code, std::string_view key, unsigned modifiers);

}  // namespace platform::web
