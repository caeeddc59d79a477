/*
 * Checks that commandTail drops argv[0] and joins the rest with one blank each, so blanks inside
 * an argument stay and an empty argument leaves only its separator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/window.h"

namespace platform::sdl {
namespace {

TEST(CommandTail, JoinsTheArgumentsAfterTheProgramNameWithSingleBlanks) {
  struct Case {
    std::vector<std::string> argv;
    std::string tail;
  };
  const std::vector<Case> cases{
      {{"lobedeck"}, ""},
      {{"lobedeck", "dipole.out"}, "dipole.out"},
      {{"lobedeck", "a", "b  c", "d"}, "a b  c d"},
      {{"lobedeck", "", "x"}, " x"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    // The strings in c.argv outlive this pointer array, which takes the plain char* form that
    // main's argv has.
    for (const std::string& argument : c.argv) argv.push_back(const_cast<char*>(argument.c_str()));
    EXPECT_EQ(commandTail(static_cast<int>(argv.size()), argv.data()), c.tail);
  }
}

}  // namespace
}  // namespace platform::sdl
