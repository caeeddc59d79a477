#pragma once
// The kind of failure an action ends with, or none when it ends normally.

#include <optional>

#include "platform/failure.h"

namespace platform {

template <typename Action>
std::optional<FailureKind> failureOf(Action&& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.kind();
  }
  return std::nullopt;
}

}  // namespace platform
