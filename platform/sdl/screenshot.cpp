#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/headless/headless.h"

namespace platform::sdl {

namespace {

// Far beyond any folder of screenshots; the search ends there.
constexpr int lastNumber = 999999;

std::string numberedName(std::string_view program, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%03d.png", number);
  return std::string(program) + digits;
}

}  // namespace

std::string saveScreen(const Screen& screen, std::string_view program) {
  // The name is claimed by creating the file, so that no file that appears
  // meanwhile is ever overwritten.
  for (int number = 1; number <= lastNumber; ++number) {
    const std::string name = numberedName(program, number);
    const int claimed = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (claimed < 0 && errno == EEXIST) continue;
    if (claimed < 0) return "cannot save " + name + ": " + std::strerror(errno);
    close(claimed);
    errno = 0;
    if (!headless::writePng(screen, name)) {
      const std::string reason = errno != 0 ? std::strerror(errno) : "the picture was not written";
      std::remove(name.c_str());
      return "cannot save " + name + ": " + reason;
    }
    return "saved " + name;
  }
  return "cannot save the screen: " + numberedName(program, 1) + " to " +
         numberedName(program, lastNumber) + " all exist";
}

}  // namespace platform::sdl
