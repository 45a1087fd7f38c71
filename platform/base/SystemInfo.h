#pragma once

namespace platform {

// The phone's operating system version. 5.2 unless a test or the device says otherwise.
struct SystemVersion {
  int major = 5;
  int minor = 2;
};

SystemVersion GetSystemVersion();
void SetSystemVersion(SystemVersion version);

}  // namespace platform
