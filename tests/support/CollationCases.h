#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/PlatformLanguage.h"

namespace testing_support {

// Names in the order each device language sorts them: in Czech "č" follows "c" and "ch"
// follows "h"; in Italian accented letters sort with their base letter.
struct CollationCase {
  const char* language;
  std::vector<std::u16string> ordered;
};

inline const std::vector<CollationCase>& CollationCases() {
  static const std::vector<CollationCase> cases = {
      {"cs", {u"abc", u"Ábc", u"cesta", u"čas", u"Čeština", u"hora", u"chata", u"zeta.txt"}},
      {"it",
       {u"abc", u"Ábc", u"àncora", u"čas", u"cesta", u"chata", u"città", u"hora", u"perché", u"zeta.txt"}},
  };
  return cases;
}

// The same names shuffled, so that no sort gets them in order to begin with.
inline std::vector<std::u16string> Shuffled(const std::vector<std::u16string>& ordered) {
  std::vector<std::u16string> names;
  for (std::size_t i = ordered.size(); i-- > 0;)
    if (i % 2 == 0) names.push_back(ordered[i]);
  for (std::size_t i = 0; i < ordered.size(); ++i)
    if (i % 2 == 1) names.push_back(ordered[i]);
  return names;
}

// Sets the device language for a scope and puts the previous one back.
class LanguageScope {
 public:
  explicit LanguageScope(std::string_view code) : previous_(platform::PlatformLanguage()) {
    platform::SetPlatformLanguage(code);
  }
  ~LanguageScope() { platform::SetPlatformLanguage(previous_); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  std::string previous_;
};

}  // namespace testing_support
