#include "platform/base/Wildcard.h"

#include "platform/base/CaseFold.h"

namespace platform {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length in code units of the character starting at `i`, so that "?" takes a surrogate
// pair as the one character it is.
std::size_t CharLength(std::u16string_view s, std::size_t i) {
  return (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) ? 2 : 1;
}

}  // namespace

Wildcard::Wildcard(std::u16string_view pattern) : folded_(FoldCase(pattern)) {
  matchesAll_ = folded_ == u"*" || folded_ == u"*.*";
}

bool Wildcard::HasWildcards(std::u16string_view text) {
  return text.find_first_of(u"*?") != std::u16string_view::npos;
}

bool Wildcard::Matches(std::u16string_view name) const {
  if (matchesAll_) return true;
  const std::u16string_view pattern = folded_;
  constexpr std::size_t kNone = std::u16string_view::npos;
  std::size_t p = 0;
  std::size_t n = 0;
  // The last "*" seen and the name position it currently stands for: on a mismatch the
  // star takes one more character and matching resumes after it. Only the last star
  // needs revisiting, which keeps this linear in practice.
  std::size_t star = kNone;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == u'?') {
      ++p;
      n += CharLength(name, n);
    } else if (p < pattern.size() && pattern[p] == FoldCase(name[n])) {
      ++p;
      ++n;
    } else if (star != kNone) {
      p = star + 1;
      resume += CharLength(name, resume);
      n = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace platform
