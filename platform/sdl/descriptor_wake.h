#pragma once
// Wakes the window's wait for events when a descriptor has something to
// read (the notices of a followed file), so that the window can sleep in
// SDL's event wait, without a timer, until a key or a notice comes.

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::sdl {

// A thread that blocks in poll on the descriptor armed and pushes one SDL
// event when it becomes readable. It waits on it only while armed, from
// arm to disarm around one wait for events, so that a descriptor that stays
// readable until the program reads it wakes the window once. The thread
// starts with the first arm.
class DescriptorWake {
 public:
  DescriptorWake();
  ~DescriptorWake();
  DescriptorWake(const DescriptorWake&) = delete;
  DescriptorWake& operator=(const DescriptorWake&) = delete;

  void arm(int descriptor);
  void disarm();
  // The event pushed when the armed descriptor became readable.
  bool wokeBy(const SDL_Event& event) const { return event.type == eventType_; }

 private:
  void watch();
  void interruptPoll();

  std::uint32_t eventType_;
  std::mutex mutex_;
  std::condition_variable armedOrStopping_;
  int armed_ = -1;
  bool stopping_ = false;
  int interrupt_[2] = {-1, -1};  // a pipe that ends the thread's poll early
  std::thread thread_;
};

}  // namespace platform::sdl
