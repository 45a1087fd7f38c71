#include "util/FormatText.h"

#include <charconv>
#include <optional>
#include <vector>

namespace ferrolind {

namespace {

void AppendAscii(std::u16string& out, const char* begin, const char* end) {
  for (const char* p = begin; p != end; ++p) out += static_cast<char16_t>(*p);
}

void AppendInteger(std::u16string& out, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendAscii(out, buffer, result.ptr);
}

void AppendFixed(std::u16string& out, double value, int decimals) {
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec == std::errc()) AppendAscii(out, buffer, result.ptr);
}

// Appends one argument for the specifier at format[i] ('%' already consumed); returns the
// length of the specifier, or nothing when it is unknown or the argument does not fit.
std::optional<std::size_t> AppendArg(std::u16string& out, std::u16string_view specifier,
                                     const FormatArg& arg) {
  const auto& value = arg.Value();
  if (specifier.starts_with(u"s")) {
    if (const auto* text = std::get_if<std::u16string_view>(&value)) {
      out.append(*text);
      return 1;
    }
    return std::nullopt;
  }
  if (specifier.starts_with(u"d")) {
    if (const auto* count = std::get_if<std::int64_t>(&value)) {
      AppendInteger(out, *count);
      return 1;
    }
    return std::nullopt;
  }
  for (int decimals : {1, 2}) {
    const std::u16string_view form = decimals == 1 ? u".1f" : u".2f";
    if (!specifier.starts_with(form)) continue;
    if (const auto* real = std::get_if<double>(&value)) {
      AppendFixed(out, *real, decimals);
    } else if (const auto* count = std::get_if<std::int64_t>(&value)) {
      AppendFixed(out, static_cast<double>(*count), decimals);
    } else {
      return std::nullopt;
    }
    return form.size();
  }
  return std::nullopt;
}

}  // namespace

std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args) {
  std::u16string out;
  out.reserve(format.size() + 32);
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') {
      out += format[i];
      continue;
    }
    const std::u16string_view specifier = format.substr(i + 1);
    if (specifier.starts_with(u"%")) {
      out += u'%';
      ++i;
      continue;
    }
    if (next == args.end()) return std::u16string(format);
    const auto length = AppendArg(out, specifier, *next++);
    if (!length) return std::u16string(format);
    i += *length;
  }
  if (next != args.end()) return std::u16string(format);
  return out;
}

}  // namespace ferrolind
