#pragma once

#include <string>
#include <string_view>

namespace platform {

// A file name pattern as the phone's listings take it: "*" matches any run of characters
// (also none), "?" exactly one character, everything else itself ignoring case. "*" and
// "*.*" match every name, also one without a dot.
class Wildcard {
 public:
  explicit Wildcard(std::u16string_view pattern);

  static bool HasWildcards(std::u16string_view text);

  bool MatchesAll() const { return matchesAll_; }
  bool Matches(std::u16string_view name) const;

 private:
  std::u16string folded_;
  bool matchesAll_ = false;
};

}  // namespace platform
