#include "platform/sdl/screenshot.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/failure.h"
#include "platform/filewriter.h"
#include "platform/png.h"

namespace platform::sdl {

namespace {

// Far beyond any folder of screenshots; the search ends there.
constexpr int lastNumber = 999999;

std::string numberedName(std::string_view program, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%03d.png", number);
  return std::string(program) + digits;
}

std::string reasonOf(const Failure& failure) {
  if (failure.systemError() != 0) return std::strerror(failure.systemError());
  return std::string(failureMessage(failure.kind(), Language::english));
}

}  // namespace

// Written as a new file that takes its name only once complete: the name is
// never one that something holds, and a program ended meanwhile leaves
// nothing behind.
std::string saveScreen(const Screen& screen, std::string_view program) {
  const std::optional<std::string> png = pngOf(screen);
  if (!png) return "cannot save the screen: the picture could not be made";
  int number = 0;
  try {
    const std::optional<std::string> name = writeNewFile(*png, [&]() -> std::optional<std::string> {
      if (number == lastNumber) return std::nullopt;
      return numberedName(program, ++number);
    });
    if (name) return "saved " + *name;
  } catch (const Failure& failure) {
    return "cannot save " + numberedName(program, number) + ": " + reasonOf(failure);
  }
  return "cannot save the screen: " + numberedName(program, 1) + " to " +
         numberedName(program, lastNumber) + " all exist";
}

}  // namespace platform::sdl
