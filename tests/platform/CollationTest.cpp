#include "platform/base/Collation.h"

#include <gtest/gtest.h>

#include "platform/base/CaseFold.h"
#include "platform/base/Utf.h"
#include "support/CollationCases.h"

namespace platform {
namespace {

using testing_support::CollationCases;
using testing_support::LanguageScope;

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(Collation, OrdersNamesAsTheDeviceLanguageDoes) {
  for (const auto& c : CollationCases()) {
    SCOPED_TRACE(c.language);
    LanguageScope language(c.language);
    ASSERT_EQ(PlatformLanguage(), c.language);
    for (std::size_t i = 0; i < c.ordered.size(); ++i) {
      for (std::size_t j = 0; j < c.ordered.size(); ++j) {
        const int expected = Sign(static_cast<int>(i) - static_cast<int>(j));
        const std::u16string& a = c.ordered[i];
        const std::u16string& b = c.ordered[j];
        EXPECT_EQ(Sign(CompareCollated(a, b)), expected) << ToUtf8(a) << " : " << ToUtf8(b);
        EXPECT_EQ(Sign(CollationKey(a).compare(CollationKey(b))), expected)
            << ToUtf8(a) << " : " << ToUtf8(b);
      }
    }
    std::vector<std::u16string> names = testing_support::Shuffled(c.ordered);
    SortCollated(names, [](const std::u16string& name) -> std::u16string_view { return name; });
    EXPECT_EQ(names, c.ordered);
  }
}

TEST(Collation, TextsEqualIgnoringCaseCompareEqualAndEqualityIsUnchanged) {
  const struct {
    std::u16string a, b;
    bool sameIgnoringCase;
  } pairs[] = {
      {u"alpha", u"ALPHA", true}, {u"Čeština", u"čEŠTINA", true}, {u"Ábc.txt", u"áBC.TXT", true},
      {u"abc", u"Ábc", false},    {u"cesta", u"čas", false},      {u"chata", u"hora", false},
  };
  for (const char* code : {"en", "cs", "it"}) {
    LanguageScope language(code);
    for (const auto& p : pairs) {
      SCOPED_TRACE(std::string(code) + ": " + ToUtf8(p.a) + " / " + ToUtf8(p.b));
      EXPECT_EQ(EqualsIgnoreCase(p.a, p.b), p.sameIgnoringCase);
      EXPECT_EQ(CompareCollated(p.a, p.b) == 0, p.sameIgnoringCase);
      EXPECT_EQ(CollationKey(p.a) == CollationKey(p.b), p.sameIgnoringCase);
    }
  }
}

TEST(Collation, SortKeepsTheOrderOfEqualTexts) {
  LanguageScope language("cs");
  std::vector<std::pair<std::u16string, int>> items = {{u"b", 0}, {u"ALPHA", 1}, {u"B", 2}, {u"alpha", 3}};
  SortCollated(items, [](const auto& item) -> std::u16string_view { return item.first; });
  const std::vector<std::pair<std::u16string, int>> expected = {
      {u"ALPHA", 1}, {u"alpha", 3}, {u"b", 0}, {u"B", 2}};
  EXPECT_EQ(items, expected);
}

}  // namespace
}  // namespace platform
