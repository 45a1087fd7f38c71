#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Utf.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"
#include "support/PlatformStateGuard.h"
#include "support/RecordingWindow.h"
#include "support/ScriptedInput.h"

namespace testing_support {

// A desktop with one full-screen top-level window (`main`, recording what it is sent)
// and scripted input, for tests of the platform's windows and controls. The phone's
// process-wide settings a test changes are put back afterwards.
class PhoneFixture : public ::testing::Test {
 protected:
  PhoneFixture() : input(desktop) {
    main.Create(platform::kNoWindow, u"Main", u"Main window", platform::WS_VISIBLE, platform::kWorkArea, 0);
    desktop.SetActiveWindow(main.Handle());
    desktop.SetFocus(main.Handle());
  }

  // The whole text screen as UTF-8, one line per screen line.
  std::string ScreenText() {
    platform::TextScreen screen;
    desktop.RenderText(screen);
    return screen.ToUtf8();
  }

  // Made first, so it goes last.
  PlatformStateGuard platformState;
  platform::Desktop desktop;
  ScriptedInput input;
  RecordingWindow main;
};

inline std::string Utf8(const platform::TextScreen& screen) { return screen.ToUtf8(); }

}  // namespace testing_support
