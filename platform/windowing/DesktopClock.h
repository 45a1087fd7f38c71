#pragma once

#include <chrono>

namespace platform {

// The time the desktop's timers run on. The desktop uses the steady clock unless it is
// given another one, so that a test can move time on instead of waiting for it.
class DesktopClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~DesktopClock() = default;
  // Asked with the desktop's queue locked; the clock must not call back into the desktop.
  virtual TimePoint Now() const = 0;
};

}  // namespace platform
