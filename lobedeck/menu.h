#pragma once
// What the main menu and the defaults menu share: the key wait and the
// ways their lines are written.

#include <string>
#include <string_view>

#include "platform/console.h"

namespace lobedeck {

// Polls until a key arrives and gives it as text: a character with a to z
// raised to capitals, or an extended key as a zero and its scan code (two
// characters, so that it equals no letter).
std::string waitMenuKey(platform::Console& console);

void writeEmptyLines(platform::Console& console, int count);

// Writes `text` from the start of tab zone `zone` (1 is column 1, 2 column
// 15, 3 column 29) and ends the line.
void writeInZone(platform::Console& console, int zone, std::string_view text);

}  // namespace lobedeck
