#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/windowing/Desktop.h"
#include "platform/windowing/InputSource.h"
#include "platform/windowing/TextScreen.h"

namespace testing_support {

// Input for tests: a queue of steps (lambdas) that run one at a time whenever the
// desktop's loop has nothing else to do, so that a test can open a modal dialog, menu
// or message box and answer it with keys as a user would:
//
//   ScriptedInput input(desktop);
//   input.Press(VK_DOWN).Press(VK_TSOFT1);
//   int code = dialog.RunModal(...);   // the steps run inside the dialog's loop
//
// Steps added by a running step go before the steps that were already waiting, in the
// order added, so a step can open a nested dialog and script its answer.
//
// Run() drives the steps from a test's own code (no loop running). A loop that waits
// with no step left and nothing else to come fails the test and posts a quit, so that
// every open loop unwinds instead of hanging.
class ScriptedInput : public platform::InputSource {
 public:
  static constexpr int kStuckExitCode = 99;

  explicit ScriptedInput(platform::Desktop& desktop) : desktop_(desktop) { desktop_.SetInputSource(this); }
  ~ScriptedInput() override { desktop_.SetInputSource(nullptr); }

  ScriptedInput& Then(std::function<void()> step) {
    (running_ > 0 ? added_ : steps_).push_back(std::move(step));
    return *this;
  }
  ScriptedInput& Press(std::uint32_t vk, int times = 1) {
    for (int i = 0; i < times; ++i) Then([this, vk] { desktop_.PressKey(vk); });
    return *this;
  }
  // A sequence of keys, one step each: Press({VK_TSOFT1, VK_DOWN, VK_RETURN}).
  ScriptedInput& Press(const std::vector<std::uint32_t>& keys) {
    for (std::uint32_t vk : keys) Press(vk);
    return *this;
  }
  ScriptedInput& Type(std::u16string text) {
    return Then([this, text] { desktop_.TypeText(text); });
  }
  // Keeps the text screen as it is at this point of the script.
  ScriptedInput& Capture(platform::TextScreen* screen) {
    return Then([this, screen] {
      *screen = platform::TextScreen();
      desktop_.RenderText(*screen);
    });
  }

  bool Done() const { return steps_.empty() && added_.empty(); }

  // Runs every step, letting the desktop handle what each one caused.
  void Run() {
    desktop_.PumpUntilIdle();
    while (!Done()) {
      RunOne();
      desktop_.PumpUntilIdle();
    }
  }

  void WaitForInput(std::optional<std::chrono::milliseconds> timeout) override {
    if (!Done()) {
      RunOne();
      return;
    }
    std::unique_lock lock(mutex_);
    // Something may still come from another thread (a worker's send) or a timer.
    const auto limit = timeout.value_or(std::chrono::milliseconds(5000));
    if (!woken_ && !wake_.wait_for(lock, limit, [this] { return woken_; }) && !timeout) {
      ADD_FAILURE() << "a modal loop waits for input but the script has no step left";
      lock.unlock();
      desktop_.PostQuitMessage(kStuckExitCode);
      return;
    }
    woken_ = false;
  }

  void Wake() override {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    wake_.notify_all();
  }

 private:
  void RunOne() {
    steps_.insert(steps_.begin(), added_.begin(), added_.end());
    added_.clear();
    auto step = std::move(steps_.front());
    steps_.pop_front();
    ++running_;
    step();
    --running_;
    steps_.insert(steps_.begin(), added_.begin(), added_.end());
    added_.clear();
    // A step may have ended a modal loop without a message (EndDialog called from
    // here); an empty message lets every loop look at its end condition again.
    desktop_.PostMessage(platform::kNoWindow, 0);
  }

  platform::Desktop& desktop_;
  std::deque<std::function<void()>> steps_;
  std::deque<std::function<void()>> added_;  // by the running step, not yet queued
  int running_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};

}  // namespace testing_support
