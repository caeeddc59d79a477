#include "platform/waits.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

const std::function<bool()>* innermostService = nullptr;
bool keysCutShort = false;
Clock::time_point lastService;

}  // namespace

WaitService::WaitService(std::function<bool()> service)
    : service_(std::move(service)), outer_(std::exchange(innermostService, &service_)) {}

WaitService::~WaitService() {
  innermostService = outer_;
}

KeysCutShortWaits::KeysCutShortWaits() : outer_(std::exchange(keysCutShort, true)) {}

KeysCutShortWaits::~KeysCutShortWaits() {
  keysCutShort = outer_;
}

void serveFrontEnd() {
  lastService = Clock::now();
  if (innermostService == nullptr || !*innermostService) return;
  const bool keyWaiting = (*innermostService)();
  if (keyWaiting && keysCutShort) throw WaitCutShort{};
}

void serveFrontEndInTime() {
  if (innermostService != nullptr && Clock::now() - lastService >= timeBetweenServices) {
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
    if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
    serveFrontEnd();
    if (Clock::now() >= end) return false;
  }
}

}  // namespace platform
