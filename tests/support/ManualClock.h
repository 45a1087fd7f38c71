#pragma once

#include <atomic>
#include <chrono>

#include "platform/windowing/DesktopClock.h"

namespace testing_support {

// A desktop clock that stands still until the test moves it on, so timer tests run
// without sleeping. It starts at the steady clock's present, so that timers set before
// it was put in keep sensible due times. Loops that wait do not move it: advance it,
// then let the desktop handle what became due (PumpUntilIdle).
class ManualClock : public platform::DesktopClock {
 public:
  ManualClock() : now_(std::chrono::steady_clock::now().time_since_epoch().count()) {}

  TimePoint Now() const override { return TimePoint(TimePoint::duration(now_.load())); }
  // Safe from any thread: a worker may set a timer while the test moves time on.
  void Advance(std::chrono::milliseconds by) {
    now_.fetch_add(std::chrono::duration_cast<TimePoint::duration>(by).count());
  }

 private:
  std::atomic<TimePoint::rep> now_;
};

}  // namespace testing_support
