#include "frontends/CloseSequence.h"

#include "platform/base/Keys.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/Window.h"

namespace frontends {

namespace {

// The main window is the bottom-most visible top-level window (hidden helper windows
// do not count); what is visible above it is a dialog, a menu or a message box.
struct Stack {
  platform::Hwnd main = platform::kNoWindow;
  int above = 0;
};

Stack VisibleStack(platform::Desktop& desktop) {
  Stack stack;
  for (platform::Hwnd hwnd : desktop.TopLevelWindows()) {
    platform::Window* window = desktop.Find(hwnd);
    if (!window || !window->IsVisible()) continue;
    if (stack.main == platform::kNoWindow) {
      stack.main = hwnd;
    } else {
      ++stack.above;
    }
  }
  if (stack.main == platform::kNoWindow) {
    const auto all = desktop.TopLevelWindows();
    if (!all.empty()) stack.main = all.front();
  }
  return stack;
}

}  // namespace

void CloseSequence::Start(Clock::time_point now) {
  if (started_) return;
  started_ = true;
  backDeadline_ = now + kGracePeriod;
}

CloseSequence::Progress CloseSequence::Step(Clock::time_point now, Clock::time_point* until) {
  if (!closePosted_) {
    const Stack stack = VisibleStack(desktop_);
    if (stack.above > 0 && backPresses_ < kMaxBackPresses && now < backDeadline_) {
      ++backPresses_;
      desktop_.PressKey(platform::VK_TBACK);
      return Progress::InputGiven;
    }
    closePosted_ = true;
    closeDeadline_ = now + kGracePeriod;
    if (stack.main != platform::kNoWindow) {
      desktop_.PostMessage(stack.main, platform::WM_CLOSE);
      return Progress::InputGiven;
    }
  }
  if (now >= closeDeadline_) return Progress::GaveUp;
  *until = closeDeadline_;
  return Progress::Waiting;
}

CloseSequence::Progress CloseSequence::StepWhenIdle(std::optional<std::chrono::milliseconds> timeout,
                                                    Clock::time_point now,
                                                    std::optional<Clock::time_point>* limit) {
  const bool idle = (!timeout || timeout->count() > 0) && desktop_.IsIdle();
  if (!started_ || !idle) return Progress::Waiting;
  Clock::time_point until;
  const Progress progress = Step(now, &until);
  if (progress == Progress::Waiting && (!*limit || until < **limit)) *limit = until;
  return progress;
}

}  // namespace frontends
