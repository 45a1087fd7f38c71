#include "platform/base/Wildcard.h"

#include <gtest/gtest.h>

#include "platform/base/Utf.h"

namespace platform {
namespace {

struct MatchCase {
  const char16_t* pattern;
  const char16_t* name;
  bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << '"' << ToUtf8(c.pattern) << "\" on \"" << ToUtf8(c.name) << '"';
}

class WildcardMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildcardMatch, FollowsThePhonesRules) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(Wildcard(c.pattern).Matches(c.name), c.matches)
      << ToUtf8(c.pattern) << " against " << ToUtf8(c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WildcardMatch,
    ::testing::Values(
        // "*.*" and "*" take every name, with or without a dot.
        MatchCase{u"*.*", u"readme", true}, MatchCase{u"*.*", u"a.b.c", true},
        MatchCase{u"*", u"readme", true}, MatchCase{u"*.*", u".profile", true},
        // Other patterns with a dot need the dot.
        MatchCase{u"*.txt", u"readme", false}, MatchCase{u"a*.*", u"abc", false},
        MatchCase{u"*.txt", u"notes.txt", true}, MatchCase{u"*.txt", u"notes.txt.bak", false},
        // "*" also stands for nothing, and several stars backtrack correctly.
        MatchCase{u"*a*b*", u"ab", true}, MatchCase{u"*a*b*", u"xaybz", true},
        MatchCase{u"*a*b*", u"ba", false}, MatchCase{u"*a*b*", u"aaaaaaaaaaac", false},
        MatchCase{u"a*b*c", u"abbbc", true}, MatchCase{u"a*b*c", u"abcbd", false},
        MatchCase{u"**", u"", true}, MatchCase{u"a**", u"a", true},
        // "?" is exactly one character: not none, not two.
        MatchCase{u"?", u"a", true}, MatchCase{u"?", u"", false}, MatchCase{u"?", u"ab", false},
        MatchCase{u"report?.txt", u"report.txt", false}, MatchCase{u"report?.txt", u"report2.txt", true},
        MatchCase{u"???", u"abc", true}, MatchCase{u"*?", u"", false}, MatchCase{u"?*", u"x", true},
        // A character outside the basic plane is one character too.
        MatchCase{u"?.png", u"\U0001F600.png", true}, MatchCase{u"??.png", u"\U0001F600.png", false},
        // Case does not matter, for accented Czech letters too.
        MatchCase{u"*.TXT", u"notes.txt", true}, MatchCase{u"ČTENÍ*", u"čtení.txt", true},
        MatchCase{u"*ŘEŽ*", u"přeřezaný", false}, MatchCase{u"*ŘEZ*", u"přeřezaný", true},
        MatchCase{u"žluťoučký kůň", u"ŽLUŤOUČKÝ KŮŇ", true},
        MatchCase{u"zlutoucky kun", u"žluťoučký kůň", false},
        // No wildcard: the whole name, nothing more.
        MatchCase{u"abc", u"abc", true}, MatchCase{u"abc", u"abcd", false}, MatchCase{u"abc", u"ab", false}));

TEST(Wildcard, TellsPatternsFromNames) {
  EXPECT_TRUE(Wildcard::HasWildcards(u"*.txt"));
  EXPECT_TRUE(Wildcard::HasWildcards(u"a?c"));
  EXPECT_FALSE(Wildcard::HasWildcards(u"plain.txt"));
}

}  // namespace
}  // namespace platform
