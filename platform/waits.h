#pragma once
// Waits that the front end serves: while a file is read, a pipe has nothing
// yet to give or a printer takes its bytes slowly, a window goes on
// answering its events, and a key may end a wait that the program can give
// up.

#include <chrono>
#include <functional>

namespace platform {

// How often a wait serves the front end.
inline constexpr std::chrono::milliseconds timeBetweenServices{50};

// What the waits of the process share: the innermost WaitService, whether
// keys cut waits short (KeysCutShortWaits), and when the front end was last
// served. One lives for the process (sharedWaits()); a test starts afresh
// with reset().
struct SharedWaits {
  const std::function<bool()>* innermostService = nullptr;
  bool keysCutShort = false;
  std::chrono::steady_clock::time_point lastService;

  void reset() { *this = SharedWaits{}; }
};

SharedWaits& sharedWaits();

// While one lives, waits call `service` every timeBetweenServices. It answers
// the front end's events and says whether a key is waiting for the program;
// it may throw to end the wait (SessionEnded, when the window was closed).
class WaitService {
 public:
  explicit WaitService(std::function<bool()> service);
  ~WaitService();
  WaitService(const WaitService&) = delete;
  WaitService& operator=(const WaitService&) = delete;

 private:
  std::function<bool()> service_;
  const std::function<bool()>* outer_;
};

// Thrown out of a wait that a key cut short.
struct WaitCutShort {};

// While one lives, a key waiting for the program cuts the waits short: the
// program gives up what it waited for (a reload, a printer copy) and the key
// does what it does.
class KeysCutShortWaits {
 public:
  KeysCutShortWaits();
  ~KeysCutShortWaits();
  KeysCutShortWaits(const KeysCutShortWaits&) = delete;
  KeysCutShortWaits& operator=(const KeysCutShortWaits&) = delete;

 private:
  bool outer_;
};

// Serves the front end now; throws WaitCutShort for a key where keys cut
// waits short.
void serveFrontEnd();

// Serves the front end when timeBetweenServices has passed since it was last
// served: between two pieces of work.
void serveFrontEndInTime();

// Waits up to `timeout` for `events` on `descriptor` (poll(2)), serving the
// front end; true when they came or the descriptor reports an error or a
// hang-up, which the next read or write then meets.
bool awaitDescriptor(int descriptor, short events, std::chrono::milliseconds timeout);

}  // namespace platform
