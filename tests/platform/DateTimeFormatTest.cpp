#include "platform/base/DateTimeFormat.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "platform/base/SystemTime.h"
#include "platform/base/Utf.h"
#include "support/PlatformStateGuard.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDevice.h"

namespace platform {
namespace {

// Sets TZ for one test and puts the previous value back afterwards, letting the C
// library read it again each time.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) : variable_("TZ", zone) { tzset(); }
  ~TimeZone() {
    variable_.Restore();
    tzset();
  }

 private:
  testing_support::ScopedEnvironmentVariable variable_;
};

// The FileTime of a Unix time, counted the way the phone counts: from 1601, in 100 ns.
FileTime FromUnix(std::int64_t seconds) { return (seconds + 11644473600LL) * 10'000'000LL; }

struct Case {
  std::int64_t unix;  // seconds, worked out with date(1)
  SystemTime utc;
  const char* csDate;
  const char* csTime;
  const char* itDate;
  const char* itTime;
  const char* enDate;
  const char* enTime;
};

// year, month, day of week, day, hour, minute, second, ms
// clang-format off
const Case kCases[] = {
    {1797084309, {2026, 12, 6, 12, 14, 5, 9, 0}, "12.12.2026", "14:05:09", "12/12/2026", "14:05:09", "12/12/2026", "2:05:09 PM"},
    {1172999103, {2007, 3, 0, 4, 9, 5, 3, 0}, "4.3.2007", "9:05:03", "04/03/2007", "09:05:03", "3/4/2007", "9:05:03 AM"},
    {946684800, {2000, 1, 6, 1, 0, 0, 0, 0}, "1.1.2000", "0:00:00", "01/01/2000", "00:00:00", "1/1/2000", "12:00:00 AM"},
    {946684799, {1999, 12, 5, 31, 23, 59, 59, 0}, "31.12.1999", "23:59:59", "31/12/1999", "23:59:59", "12/31/1999", "11:59:59 PM"},
    {1709208000, {2024, 2, 4, 29, 12, 0, 0, 0}, "29.2.2024", "12:00:00", "29/02/2024", "12:00:00", "2/29/2024", "12:00:00 PM"},
    {329959800, {1980, 6, 0, 15, 23, 30, 0, 0}, "15.6.1980", "23:30:00", "15/06/1980", "23:30:00", "6/15/1980", "11:30:00 PM"},
    {-11644473600, {1601, 1, 1, 1, 0, 0, 0, 0}, "1.1.1601", "0:00:00", "01/01/1601", "00:00:00", "1/1/1601", "12:00:00 AM"},
};
// clang-format on

TEST(SystemTimeTest, FileTimesSplitIntoUtcCalendarTime) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.unix);
    SystemTime time;
    ASSERT_TRUE(FileTimeToSystemTime(FromUnix(c.unix), &time));
    EXPECT_EQ(time, c.utc);
  }
  EXPECT_EQ(FromUnix(0), kFileTimeUnixEpoch);
}

TEST(SystemTimeTest, KeepsMillisecondsAndRoundsTimesBefore1970Down) {
  SystemTime time;
  ASSERT_TRUE(FileTimeToSystemTime(FromUnix(1797084309) + 12'345'678, &time));
  EXPECT_EQ(time.second, 10);
  EXPECT_EQ(time.milliseconds, 234);

  // One tick before 1970 is still the last second of 1969, not the first of 1970.
  ASSERT_TRUE(FileTimeToSystemTime(kFileTimeUnixEpoch - 1, &time));
  EXPECT_EQ(time, (SystemTime{1969, 12, 3, 31, 23, 59, 59, 999}));

  SystemTime untouched{2000, 1, 6, 1, 0, 0, 0, 0};
  time = untouched;
  EXPECT_FALSE(FileTimeToSystemTime(-1, &time));
  EXPECT_FALSE(FileTimeToLocalSystemTime(-1, &time));
  EXPECT_EQ(time, untouched);
}

TEST(SystemTimeTest, LocalTimeFollowsTheHostZoneAndItsSummerTime) {
  {
    TimeZone utc("UTC");
    SystemTime time;
    ASSERT_TRUE(FileTimeToLocalSystemTime(FromUnix(1797084309), &time));
    EXPECT_EQ(time, kCases[0].utc);
  }
  TimeZone prague("CET-1CEST,M3.5.0,M10.5.0/3");
  SystemTime winter, summer, newYear;
  ASSERT_TRUE(FileTimeToLocalSystemTime(FromUnix(1797084309), &winter));
  EXPECT_EQ(winter, (SystemTime{2026, 12, 6, 12, 15, 5, 9, 0}));
  ASSERT_TRUE(FileTimeToLocalSystemTime(FromUnix(1782907200), &summer));
  EXPECT_EQ(summer, (SystemTime{2026, 7, 3, 1, 14, 0, 0, 0}));
  // The last UTC second of 1999 is already the next day and year in Prague.
  ASSERT_TRUE(FileTimeToLocalSystemTime(FromUnix(946684799), &newYear));
  EXPECT_EQ(newYear, (SystemTime{2000, 1, 6, 1, 0, 59, 59, 0}));
}

TEST(DateTimeFormatTest, WritesShortDatesAndTimesAsEachLocaleDoes) {
  TimeZone utc("UTC");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.unix);
    SystemTime time;
    ASSERT_TRUE(FileTimeToLocalSystemTime(FromUnix(c.unix), &time));
    EXPECT_EQ(ToUtf8(FormatShortDate(time, "cs")), c.csDate);
    EXPECT_EQ(ToUtf8(FormatTime(time, "cs")), c.csTime);
    EXPECT_EQ(ToUtf8(FormatShortDate(time, "it")), c.itDate);
    EXPECT_EQ(ToUtf8(FormatTime(time, "it")), c.itTime);
    EXPECT_EQ(ToUtf8(FormatShortDate(time, "en")), c.enDate);
    EXPECT_EQ(ToUtf8(FormatTime(time, "en")), c.enTime);
    // A locale the platform does not know writes English.
    EXPECT_EQ(ToUtf8(FormatShortDate(time, "de")), c.enDate);
  }
}

TEST(DateTimeFormatTest, TheDeviceLocaleDecidesWhenNoneIsGiven) {
  const testing_support::PlatformStateGuard guard;
  const SystemTime time = kCases[1].utc;
  ASSERT_TRUE(SetDeviceLocale("cs"));
  EXPECT_EQ(DeviceLocale(), "cs");
  EXPECT_EQ(ToUtf8(FormatShortDate(time) + u" " + FormatTime(time)), "4.3.2007 9:05:03");
  ASSERT_TRUE(SetDeviceLocale("it"));
  EXPECT_EQ(ToUtf8(FormatShortDate(time) + u" " + FormatTime(time)), "04/03/2007 09:05:03");
  EXPECT_FALSE(SetDeviceLocale("cs_CZ"));
  EXPECT_EQ(DeviceLocale(), "it");
}

// A file's last write time on the device, as the information line shows it: the file
// system's FileTime and this conversion must agree on the epoch.
TEST(DateTimeFormatTest, AFilesLastWriteTimeShowsAsTheHostSetIt) {
  TimeZone utc("UTC");
  testing_support::TempDevice device;
  device.WriteFile("a.txt");
  const std::filesystem::path host = device.Host("a.txt");
  const struct timespec times[2] = {{1797084309, 0}, {1797084309, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);

  FindData entry;
  ASSERT_EQ(device.Get().Files().Stat(u"\\a.txt", &entry), kSuccess);
  SystemTime time;
  ASSERT_TRUE(FileTimeToLocalSystemTime(entry.lastWriteTime, &time));
  EXPECT_EQ(ToUtf8(FormatShortDate(time, "cs") + u" " + FormatTime(time, "cs")), "12.12.2026 14:05:09");
}

}  // namespace
}  // namespace platform
