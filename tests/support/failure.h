#pragma once
// How an action ends: normally, or with a platform::Failure of some kind
// that arose in some routine.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>

#include "platform/failure.h"

namespace support {

// The kind of failure an action ends with, or none when it ends normally.
template <typename Action>
std::optional<platform::FailureKind> failureOf(Action&& action) {
  try {
    action();
  } catch (const platform::Failure& failure) {
    return failure.kind();
  }
  return std::nullopt;
}

// Success when `action` ends with a failure of `kind` that arose in
// `routine` ("" where no routine was in force); else what it ended with.
::testing::AssertionResult endsWithFailure(const std::function<void()>& action,
                                           platform::FailureKind kind, std::string_view routine);

}  // namespace support

// The statement ends with a platform::Failure of `kind` in `routine`.
#define EXPECT_FAILURE(statement, kind, routine)                                 \
  EXPECT_TRUE(::support::endsWithFailure([&] { statement; }, (kind), (routine))) \
      << "the statement: " #statement
