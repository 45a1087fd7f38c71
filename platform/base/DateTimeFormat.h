#pragma once

#include <string>
#include <string_view>

#include "platform/base/SystemTime.h"

namespace platform {

// The device's locale for dates and times: "cs", "it" or "en" (the default). Any other
// code leaves it unchanged and answers false. Process-wide, as the phone's is.
bool SetDeviceLocale(std::string_view code);
std::string_view DeviceLocale();

// Dates and times as the phone's locales write them (an unknown locale writes English):
//
//   locale  short date   time
//   cs      d.M.yyyy     H:mm:ss       12.12.2026  9:05:03
//   it      dd/MM/yyyy   HH:mm:ss      12/12/2026  09:05:03
//   en      M/d/yyyy     h:mm:ss tt    12/12/2026  9:05:03 AM
std::u16string FormatShortDate(const SystemTime& time, std::string_view locale);
std::u16string FormatTime(const SystemTime& time, std::string_view locale);
// The same in the device's locale.
std::u16string FormatShortDate(const SystemTime& time);
std::u16string FormatTime(const SystemTime& time);

}  // namespace platform
