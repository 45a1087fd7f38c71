#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/DateTimeFormat.h"
#include "platform/windowing/Desktop.h"
#include "platform/base/PlatformLanguage.h"
#include "platform/controls/SoftKeyBar.h"
#include "platform/shell/PhoneShell.h"
#include "platform/base/SystemInfo.h"
#include "platform/windowing/TextScreen.h"
#include "resources/StringTable.h"
#include "resources/cs/CzechResources.h"
#include "support/ScriptedInput.h"
#include "support/TempDevice.h"

namespace testing_support {

// The program's surroundings for a test: a fresh device, a desktop, scripted keys and
// the Czech resources on a phone of version 5.2. Everything is put back afterwards.
class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture() : input(desktop) {
    ferrolind::SetActiveResources(&ferrolind::CzechResources());
    platform::SetPlatformLanguage("cs");
    platform::SetDeviceLocale("cs");
    platform::SetSystemVersion({5, 2});
  }
  ~ProgramFixture() override {
    platform::SetSoftKeyBarFailureForTesting(false);
    platform::SetFullScreenInitFailureForTesting(false);
    platform::SetSystemVersion({5, 2});
    platform::SetDeviceLocale("en");
    ferrolind::SetActiveResources(nullptr);
  }

  std::string ScreenText() {
    platform::TextScreen screen;
    desktop.RenderText(screen);
    return screen.ToUtf8();
  }

  TempDevice device;
  platform::Desktop desktop;
  ScriptedInput input;
};

}  // namespace testing_support
