#pragma once

#include <chrono>
#include <optional>

namespace platform {
class Desktop;
}

namespace frontends {

// Ends the program as its user would: Back is pressed while dialogs, menus or message
// boxes are open above the main window, then the main window (the bottom-most
// top-level window) is closed. A program that still runs after the grace period is
// given up on. Each Step runs at a moment the program is idle, so the program handles
// one key completely before the next.
class CloseSequence {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxBackPresses = 20;
  static constexpr std::chrono::milliseconds kGracePeriod{5000};

  explicit CloseSequence(platform::Desktop& desktop) : desktop_(desktop) {}

  void Start(Clock::time_point now);
  bool Started() const { return started_; }

  enum class Progress {
    InputGiven,  // a key or WM_CLOSE went to the program: let it handle that first
    Waiting,     // the program was asked to end: wait until `until` at most
    GaveUp,      // the grace period passed and the program still runs
  };
  Progress Step(Clock::time_point now, Clock::time_point* until);
  // For a frontend's wait, which the loop calls whenever it has nothing to do: when
  // closing has started and the program is idle (a wait with no time left is not an
  // idle moment), runs Step and narrows `limit` to the next step's time. Waiting when
  // there was nothing to do.
  Progress StepWhenIdle(std::optional<std::chrono::milliseconds> timeout, Clock::time_point now,
                        std::optional<Clock::time_point>* limit);

 private:
  platform::Desktop& desktop_;
  bool started_ = false;
  bool closePosted_ = false;
  int backPresses_ = 0;
  Clock::time_point backDeadline_;
  Clock::time_point closeDeadline_;
};

}  // namespace frontends
