#pragma once

#include <chrono>
#include <optional>

namespace platform {

// Where the phone's input comes from: a window's keyboard, a terminal, a key script or a
// test. The user-interface thread's message loop calls WaitForInput whenever it has
// nothing left to do; the source delivers input through the Desktop (PressKey, TypeChar,
// PostMessage) before it returns.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Blocks at most `timeout` (no timeout: until input or Wake). Runs on the UI thread.
  virtual void WaitForInput(std::optional<std::chrono::milliseconds> timeout) = 0;
  // Cuts a running WaitForInput short. Called from any thread.
  virtual void Wake() = 0;
};

}  // namespace platform
