#pragma once
// The headless front end: keys from a script, the screen as a PNG picture in
// its own pixels or as the text of its shadow grid.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/report.h"

namespace platform::headless {

// Keys written as text: characters stand for themselves, {ESC} {ENTER} {BS}
// {TAB} {UP} {DOWN} {LEFT} {RIGHT} {PGUP} {PGDN} {HOME} {END} {INS} {DEL}
// {F1}..{F10} name other keys, {RELOAD} says that the program's file has
// changed (only a program that follows its file takes notice), {{ is a
// brace. Empty when a name is unknown.
std::optional<std::vector<Key>> parseKeyScript(std::string_view script);

// Hands out the keys of a script, one at each poll, then ends the session.
class ScriptedKeys : public FrontEnd {
 public:
  explicit ScriptedKeys(std::vector<Key> keys);
  Key pollKey(const Screen& screen) override;
  std::string pngPicture(const Screen& screen) override;
  bool usedUp() const { return next_ == keys_.size(); }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

// A console driven by a key script, for tests and the replay tool.
class Session {
 public:
  // The printer port writes to `printerFile`; without one, nowhere.
  explicit Session(std::vector<Key> keys, std::optional<std::string> printerFile = std::nullopt);
  Console& console() { return console_; }
  const Screen& screen() const { return console_.screen(); }
  // Runs the program until it ends by itself or asks for a key after the
  // last one; the status is the program's own, 0 when the keys ran out.
  int run(Program program, std::string_view commandTail);
  bool keysUsedUp() const { return keys_.usedUp(); }

 private:
  ScriptedKeys keys_;
  PrinterPort printer_;
  Console console_;
};

// The shadow text grid, one line per row, trailing blanks removed.
std::string screenText(const Screen& screen);

}  // namespace platform::headless
