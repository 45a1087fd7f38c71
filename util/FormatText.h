#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace ferrolind {

// One argument of a resource text: a text for "%s", a count for "%d", a real number for
// "%.1f" and "%.2f".
class FormatArg {
 public:
  FormatArg(std::u16string_view text) : value_(text) {}
  FormatArg(const std::u16string& text) : value_(std::u16string_view(text)) {}
  FormatArg(const char16_t* text) : value_(std::u16string_view(text)) {}
  FormatArg(std::int32_t count) : value_(std::int64_t{count}) {}
  FormatArg(std::uint32_t count) : value_(std::int64_t{count}) {}
  FormatArg(std::int64_t count) : value_(count) {}
  FormatArg(double real) : value_(real) {}

  const std::variant<std::u16string_view, std::int64_t, double>& Value() const { return value_; }

 private:
  std::variant<std::u16string_view, std::int64_t, double> value_;
};

// Formats a resource text with "%s", "%d", "%.1f", "%.2f" and "%%". Resource texts come
// from translations, so a text whose specifiers do not match the arguments in number or
// kind is returned as it stands instead of being trusted.
std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args);

}  // namespace ferrolind
