#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/DateTimeFormat.h"
#include "platform/base/PlatformLanguage.h"
#include "platform/base/SystemInfo.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"
#include "resources/StringTable.h"
#include "resources/cs/CzechResources.h"
#include "support/ActiveResourcesGuard.h"
#include "support/ManualClock.h"
#include "support/PlatformStateGuard.h"
#include "support/ScriptedInput.h"
#include "support/TempDevice.h"

namespace testing_support {

// The program's surroundings for a test: a fresh device, a desktop, scripted keys and
// the Czech resources on a phone of version 5.2. Everything is put back afterwards: the
// guards are made first, so they go last.
class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture() : input(desktop) {
    ferrolind::SetActiveResources(&ferrolind::CzechResources());
    platform::SetPlatformLanguage("cs");
    platform::SetDeviceLocale("cs");
    platform::SetSystemVersion({5, 2});
  }

  std::string ScreenText() {
    platform::TextScreen screen;
    desktop.RenderText(screen);
    return screen.ToUtf8();
  }

  // Makes the desktop's timers run on `clock`, which moves only when the test says.
  void UseManualClock() { desktop.SetClock(&clock); }

  PlatformStateGuard platformState;
  ActiveResourcesGuard activeResources;
  TempDevice device;
  // Before the desktop, so it outlives every timer the desktop runs.
  ManualClock clock;
  platform::Desktop desktop;
  ScriptedInput input;
};

}  // namespace testing_support
