#pragma once

#include <string>

#include "platform/base/DateTimeFormat.h"
#include "platform/base/PlatformLanguage.h"
#include "platform/base/SystemInfo.h"
#include "platform/controls/SoftKeyBar.h"
#include "platform/shell/PhoneShell.h"

namespace testing_support {

// Keeps the phone's process-wide settings (platform language, device locale, system
// version) as they were when it was made and puts them back when it goes, so that what
// one test sets never reaches the next one in the same process. The two failure
// switches have no reading; every process starts with them off, so they are switched
// off again.
class PlatformStateGuard {
 public:
  PlatformStateGuard()
      : language_(platform::PlatformLanguage()),
        locale_(platform::DeviceLocale()),
        version_(platform::GetSystemVersion()) {}
  ~PlatformStateGuard() {
    platform::SetSoftKeyBarFailureForTesting(false);
    platform::SetFullScreenInitFailureForTesting(false);
    platform::SetSystemVersion(version_);
    platform::SetDeviceLocale(locale_);
    platform::SetPlatformLanguage(language_);
  }
  PlatformStateGuard(const PlatformStateGuard&) = delete;
  PlatformStateGuard& operator=(const PlatformStateGuard&) = delete;

 private:
  std::string language_;
  std::string locale_;
  platform::SystemVersion version_;
};

}  // namespace testing_support
