#include "platform/base/DateTimeFormat.h"

#include <atomic>

namespace platform {

namespace {

// A locale's pictures in the phone's notation: d, M, y, h (12-hour), H (24-hour), m, s
// and t (AM/PM designator), doubled for two digits ("yyyy": four); text between single
// quotes and every other character are copied.
struct LocaleFormats {
  std::string_view code;
  std::u16string_view shortDate;
  std::u16string_view time;
  std::u16string_view am;
  std::u16string_view pm;
};

// Czech and Italian as the phone's locale tables have them. The C library's tables
// (Debian's cs_CZ and it_IT) agree on the dates, and on the Italian time, but give the
// Czech hour two digits; the phone writes one.
constexpr LocaleFormats kLocales[] = {
    {"en", u"M/d/yyyy", u"h:mm:ss tt", u"AM", u"PM"},
    {"cs", u"d.M.yyyy", u"H:mm:ss", u"dop.", u"odp."},
    {"it", u"dd/MM/yyyy", u"HH:mm:ss", u"", u""},
};

std::atomic<const LocaleFormats*> g_locale{&kLocales[0]};

const LocaleFormats& Find(std::string_view code) {
  for (const LocaleFormats& locale : kLocales)
    if (locale.code == code) return locale;
  return kLocales[0];
}

void AppendNumber(std::u16string& out, int value, int digits) {
  std::u16string text;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  while (static_cast<int>(text.size()) < digits) text.insert(text.begin(), u'0');
  if (value < 0) text.insert(text.begin(), u'-');
  out += text;
}

std::u16string Apply(std::u16string_view picture, const SystemTime& time, const LocaleFormats& locale) {
  std::u16string out;
  for (std::size_t i = 0; i < picture.size();) {
    const char16_t c = picture[i];
    if (c == u'\'') {
      const std::size_t end = picture.find(u'\'', i + 1);
      const std::size_t stop = end == std::u16string_view::npos ? picture.size() : end;
      out.append(picture.substr(i + 1, stop - i - 1));
      i = stop == picture.size() ? stop : stop + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    const int digits = run >= 2 ? 2 : 1;
    switch (c) {
      case u'd': AppendNumber(out, time.day, digits); break;
      case u'M': AppendNumber(out, time.month, digits); break;
      case u'y':
        if (run >= 3)
          AppendNumber(out, time.year, 4);
        else
          AppendNumber(out, time.year % 100, digits);
        break;
      case u'H': AppendNumber(out, time.hour, digits); break;
      case u'h': AppendNumber(out, time.hour % 12 == 0 ? 12 : time.hour % 12, digits); break;
      case u'm': AppendNumber(out, time.minute, digits); break;
      case u's': AppendNumber(out, time.second, digits); break;
      case u't': {
        const std::u16string_view designator = time.hour < 12 ? locale.am : locale.pm;
        out.append(run >= 2 ? designator : designator.substr(0, 1));
        break;
      }
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

}  // namespace

bool SetDeviceLocale(std::string_view code) {
  for (const LocaleFormats& locale : kLocales) {
    if (locale.code == code) {
      g_locale.store(&locale);
      return true;
    }
  }
  return false;
}

std::string_view DeviceLocale() { return g_locale.load()->code; }

std::u16string FormatShortDate(const SystemTime& time, std::string_view locale) {
  const LocaleFormats& formats = Find(locale);
  return Apply(formats.shortDate, time, formats);
}

std::u16string FormatTime(const SystemTime& time, std::string_view locale) {
  const LocaleFormats& formats = Find(locale);
  return Apply(formats.time, time, formats);
}

std::u16string FormatShortDate(const SystemTime& time) { return FormatShortDate(time, DeviceLocale()); }

std::u16string FormatTime(const SystemTime& time) { return FormatTime(time, DeviceLocale()); }

}  // namespace platform
