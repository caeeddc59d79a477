/*
 * Lets the SDL event loop sleep until a descriptor becomes readable. arm hands the descriptor to a
 * watcher thread under the mutex. The thread polls that descriptor together with a self-pipe and
 * pushes one event of the type registered at construction. It then clears armed_, so each arm
 * gives at most one event. disarm and the destructor write to the pipe to end a poll in progress,
 * and the first arm makes the pipe and starts the thread.
 */
#include "platform/sdl/descriptor_wake.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>

namespace platform::sdl {

DescriptorWake::DescriptorWake() : eventType_(SDL_RegisterEvents(1)) {}

DescriptorWake::~DescriptorWake() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  armedOrStopping_.notify_one();
  interruptPoll();
  if (thread_.joinable()) thread_.join();
  for (const int end : interrupt_) {
    if (end >= 0) ::close(end);
  }
}

void DescriptorWake::arm(int descriptor) {
  if (!thread_.joinable()) {
    if (::pipe2(interrupt_, O_NONBLOCK | O_CLOEXEC) != 0) return;  // the window then polls
    thread_ = std::thread([this] { watch(); });
  }
  {
    const std::lock_guard lock(mutex_);
    armed_ = descriptor;
  }
  armedOrStopping_.notify_one();
}

void DescriptorWake::disarm() {
  const std::lock_guard lock(mutex_);
  if (armed_ < 0) return;
  armed_ = -1;
  interruptPoll();
}

void DescriptorWake::interruptPoll() {
  if (interrupt_[1] < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written =
      ::write(interrupt_[1], &byte, 1);  // full: a byte waits already
}

void DescriptorWake::watch() {
  for (;;) {
    int descriptor = -1;
    {
      std::unique_lock lock(mutex_);
      armedOrStopping_.wait(lock, [this] { return stopping_ || armed_ >= 0; });
      if (stopping_) return;
      descriptor = armed_;
    }
    std::array<pollfd, 2> waits{pollfd{descriptor, POLLIN, 0}, pollfd{interrupt_[0], POLLIN, 0}};
    if (::poll(waits.data(), waits.size(), -1) < 0) continue;  // a signal
    if (waits[1].revents != 0) {
      std::array<char, 64> bytes{};
      // Drains every wake byte, so that the next poll does not return at once.
      while (::read(interrupt_[0], bytes.data(), bytes.size()) > 0) {
      }
      continue;
    }
    const std::lock_guard lock(mutex_);
    // A disarm or a new arm during the poll changed armed_, so this readiness is stale and no
    // event is pushed.
    if (armed_ != descriptor) continue;  // disarmed meanwhile
    armed_ = -1;
    SDL_Event event{};
    event.type = eventType_;
    SDL_PushEvent(&event);
  }
}

}  // namespace platform::sdl
