#include "platform/base/SystemTime.h"

#include <ctime>

namespace platform {

namespace {

constexpr FileTime kTicksPerSecond = 10'000'000;
constexpr FileTime kTicksPerMillisecond = 10'000;

using Convert = struct tm* (*)(const time_t*, struct tm*);

bool Split(FileTime time, Convert convert, SystemTime* out) {
  if (time < 0) return false;
  // Both parts are whole: a FileTime is never negative, so division floors.
  const time_t seconds = static_cast<time_t>(time / kTicksPerSecond - kFileTimeUnixEpoch / kTicksPerSecond);
  struct tm parts {};
  if (convert(&seconds, &parts) == nullptr) return false;
  SystemTime result;
  result.year = parts.tm_year + 1900;
  result.month = parts.tm_mon + 1;
  result.dayOfWeek = parts.tm_wday;
  result.day = parts.tm_mday;
  result.hour = parts.tm_hour;
  result.minute = parts.tm_min;
  result.second = parts.tm_sec;
  result.milliseconds = static_cast<int>(time % kTicksPerSecond / kTicksPerMillisecond);
  *out = result;
  return true;
}

}  // namespace

bool FileTimeToSystemTime(FileTime time, SystemTime* out) { return Split(time, &gmtime_r, out); }

bool FileTimeToLocalSystemTime(FileTime time, SystemTime* out) { return Split(time, &localtime_r, out); }

}  // namespace platform
