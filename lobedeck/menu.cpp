/*
 * Reads and shapes menu input and output. waitMenuKey turns each key into a short text that can be
 * compared, and the writers place lines with empty lines and tab zones.
 */
#include "lobedeck/menu.h"

namespace lobedeck {

std::string waitMenuKey(platform::Console& console) {
  const platform::Key key = console.waitKey();
  if (key.kind == platform::Key::Kind::extended) {
    return std::string{'\0', static_cast<char>(key.code)};
  }
  char c = static_cast<char>(key.code);
  // Only ASCII a to z are raised, so "q" and "Q" both give "Q"; digits and other characters pass
  // unchanged.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return std::string(1, c);
}

void writeEmptyLines(platform::Console& console, int count) {
  for (int i = 0; i < count; ++i) console.writeLine();
}

void writeInZone(platform::Console& console, int zone, std::string_view text) {
  for (int i = 1; i < zone; ++i) console.nextZone();
  console.writeLine(text);
}

}  // namespace lobedeck
