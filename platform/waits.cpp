/*
 * Keeps the process's wait state in one static SharedWaits, which nested scopes change and
 * restore. WaitService installs a service and KeysCutShortWaits sets the cut-short flag, and each
 * puts back the outer value when it ends, so they must end in reverse order. serveFrontEnd stamps
 * the time and calls the innermost service. serveFrontEndInTime calls it only after
 * timeBetweenServices has passed, and awaitDescriptor polls in slices no longer than that, serving
 * between them.
 */
#include "platform/waits.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

SharedWaits& sharedWaits() {
  static SharedWaits shared;
  return shared;
}

// Takes the address of its own service_, so a WaitService must not outlive or move away from that
// member while it is innermost.
WaitService::WaitService(std::function<bool()> service)
    : service_(std::move(service)),
      outer_(std::exchange(sharedWaits().innermostService, &service_)) {}

WaitService::~WaitService() {
  sharedWaits().innermostService = outer_;
}

KeysCutShortWaits::KeysCutShortWaits() : outer_(std::exchange(sharedWaits().keysCutShort, true)) {}

KeysCutShortWaits::~KeysCutShortWaits() {
  sharedWaits().keysCutShort = outer_;
}

void serveFrontEnd() {
  SharedWaits& waits = sharedWaits();
  // Stamped before the service check, so serveFrontEndInTime counts from this call even when
  // nothing was served.
  waits.lastService = Clock::now();
  if (waits.innermostService == nullptr || !*waits.innermostService) return;
  const bool keyWaiting = (*waits.innermostService)();
  // Throws only when a key waits and a KeysCutShortWaits is alive; otherwise the key stays for the
  // program.
  if (keyWaiting && waits.keysCutShort) throw WaitCutShort{};
}

void serveFrontEndInTime() {
  const SharedWaits& waits = sharedWaits();
  if (waits.innermostService != nullptr &&
      Clock::now() - waits.lastService >= timeBetweenServices) {
    serveFrontEnd();
  }
}

// In pieces of timeBetweenServices, so that the front end is served between them.
bool awaitDescriptor(int descriptor, short events, std::chrono::milliseconds timeout) {
  const Clock::time_point end = Clock::now() + timeout;
  pollfd watched{descriptor, events, 0};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    const int ready =
        ::poll(&watched, 1, static_cast<int>(std::clamp(left, {}, timeBetweenServices).count()));
    // EINTR counts as no event and loops; other errors return true for the caller's read or write
    // to meet.
    if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
    serveFrontEnd();
    // Checked after serving, so a zero timeout still polls once and serves once.
    if (Clock::now() >= end) return false;
  }
}

}  // namespace platform
