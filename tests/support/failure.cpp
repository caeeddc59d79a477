#include "tests/support/failure.h"

#include <string>

namespace support {

namespace {

std::string described(platform::FailureKind kind, std::string_view routine) {
  return "\"" + std::string(platform::failureMessage(kind, platform::Language::english)) +
         "\" in \"" + std::string(routine) + "\"";
}

}  // namespace

::testing::AssertionResult endsWithFailure(const std::function<void()>& action,
                                           platform::FailureKind kind, std::string_view routine) {
  try {
    action();
  } catch (const platform::Failure& failure) {
    if (failure.kind() == kind && failure.where() == routine) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "it failed with " << described(failure.kind(), failure.where()) << ", not "
           << described(kind, routine);
  }
  return ::testing::AssertionFailure()
         << "it ended normally, not with " << described(kind, routine);
}

}  // namespace support
