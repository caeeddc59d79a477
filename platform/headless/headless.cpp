/*
 * Turns key scripts into key lists and drives a console with them. parseKeyScript reads plain
 * characters, doubled braces and brace-enclosed names found in namedKeys. ScriptedKeys hands out
 * one key per poll and throws SessionEnded once none are left, which Session::run catches to
 * return 0. Session builds its console from its own ScriptedKeys and PrinterPort, so those members
 * must stay declared before console_. screenText joins the screen's rows into one text.
 */
#include "platform/headless/headless.h"

#include <array>
#include <utility>

#include "platform/png.h"

namespace platform::headless {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array namedKeys{
    NamedKey{"ESC", Key::character(keycode::escape)},
    NamedKey{"ENTER", Key::character(keycode::enter)},
    NamedKey{"BS", Key::character(keycode::backspace)},
    NamedKey{"TAB", Key::character(keycode::tab)},
    NamedKey{"UP", Key::extended(scancode::up)},
    NamedKey{"DOWN", Key::extended(scancode::down)},
    NamedKey{"LEFT", Key::extended(scancode::left)},
    NamedKey{"RIGHT", Key::extended(scancode::right)},
    NamedKey{"PGUP", Key::extended(scancode::pageUp)},
    NamedKey{"PGDN", Key::extended(scancode::pageDown)},
    NamedKey{"HOME", Key::extended(scancode::home)},
    NamedKey{"END", Key::extended(scancode::end)},
    NamedKey{"INS", Key::extended(scancode::insert)},
    NamedKey{"DEL", Key::extended(scancode::del)},
    NamedKey{"F1", Key::extended(scancode::f1)},
    NamedKey{"F2", Key::extended(scancode::f1 + 1)},
    NamedKey{"F3", Key::extended(scancode::f1 + 2)},
    NamedKey{"F4", Key::extended(scancode::f1 + 3)},
    NamedKey{"F5", Key::extended(scancode::f1 + 4)},
    NamedKey{"F6", Key::extended(scancode::f1 + 5)},
    NamedKey{"F7", Key::extended(scancode::f1 + 6)},
    NamedKey{"F8", Key::extended(scancode::f1 + 7)},
    NamedKey{"F9", Key::extended(scancode::f1 + 8)},
    NamedKey{"F10", Key::extended(scancode::f1 + 9)},
    NamedKey{"RELOAD", Key::fileChanged()},
};

std::optional<Key> keyNamed(std::string_view name) {
  for (const NamedKey& k : namedKeys) {
    if (k.name == name) return k.key;
  }
  return std::nullopt;
}

}  // namespace

// A '{' with no later '}', or a name not in the table (including the empty "{}"), makes the whole
// script nothing. For example, "a{F2}b" gives 'a', extended f1+1, 'b'.
std::optional<std::vector<Key>> parseKeyScript(std::string_view script) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      // Each byte is its own key, so a multi-byte UTF-8 character becomes several keys; a lone '}'
      // is an ordinary character.
      keys.push_back(Key::character(static_cast<std::uint8_t>(script[i])));
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == '{') {
      keys.push_back(Key::character('{'));
      ++i;
      continue;
    }
    const std::size_t close = script.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    const std::optional<Key> key = keyNamed(script.substr(i + 1, close - i - 1));
    if (!key) return std::nullopt;
    keys.push_back(*key);
    // The loop's ++i then resumes just past the '}'.
    i = close;
  }
  return keys;
}

ScriptedKeys::ScriptedKeys(std::vector<Key> keys) : keys_(std::move(keys)) {}

std::string ScriptedKeys::pngPicture(const Screen& screen) {
  // A screen that cannot be encoded yields an empty string rather than an error.
  return pngOf(screen).value_or(std::string{});
}

Key ScriptedKeys::pollKey(const Screen&) {
  // Polling past the last key unwinds the program out of its wait; Session::run turns this into
  // status 0.
  if (next_ == keys_.size()) throw SessionEnded{};
  return keys_[next_++];
}

Session::Session(std::vector<Key> keys, std::optional<std::string> printerFile)
    : keys_(std::move(keys)), printer_(std::move(printerFile)), console_(keys_, printer_) {}

int Session::run(Program program, std::string_view commandTail) {
  try {
    return program(console_, commandTail);
  } catch (const SessionEnded&) {
    return 0;
  }
}

std::string screenText(const Screen& screen) {
  std::string text;
  // Rows are numbered from 1 through geometry.rows.
  for (int row = 1; row <= screen.geometry.rows; ++row) {
    text += screen.rowText(row);
    text += '\n';
  }
  return text;
}

}  // namespace platform::headless
