#pragma once

#include "platform/base/FileTime.h"

namespace platform {

// A calendar date and time of day, as the phone splits a FileTime.
struct SystemTime {
  int year = 1601;
  int month = 1;      // 1 to 12
  int dayOfWeek = 1;  // 0 = Sunday
  int day = 1;        // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;

  friend bool operator==(const SystemTime&, const SystemTime&) = default;
};

// FileTime of 1970-01-01 00:00:00 UTC.
inline constexpr FileTime kFileTimeUnixEpoch = 116444736000000000;

// In UTC. False (and *out unchanged) for a negative time.
bool FileTimeToSystemTime(FileTime time, SystemTime* out);
// In the host's time zone (TZ as the C library reads it), with the offset the zone had on
// that date. The phone has one zone for the whole device; on Linux that is the host's.
// False for a negative time.
bool FileTimeToLocalSystemTime(FileTime time, SystemTime* out);

}  // namespace platform
