#include <gtest/gtest.h>

#include "platform/base/CaseFold.h"
#include "platform/base/Utf.h"

namespace platform {
namespace {

TEST(CaseFold, FoldsLettersOfTheScriptsNamesUse) {
  const struct {
    std::u16string upper;
    std::u16string lower;
  } pairs[] = {
      {u"ABCXYZ", u"abcxyz"}, {u"ČĎĚŇŘŠŤŮŽ", u"čďěňřšťůž"},  // Czech, Latin Extended-A
      {u"ÁÉÍÓÚÝ", u"áéíóúý"},                                // Latin-1
      {u"ĹĽŃŹŻ", u"ĺľńźż"},                                  // the odd-even runs of Extended-A
      {u"ΑΒΓΩΆ", u"αβγωά"},   {u"АБВЯЁ", u"абвяё"},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(FoldCase(p.upper), p.lower) << ToUtf8(p.upper);
    EXPECT_EQ(FoldCase(p.lower), p.lower) << ToUtf8(p.lower);
  }
  // Characters without a case stay as they are.
  EXPECT_EQ(FoldCase(u"×÷1_\\ß"), u"×÷1_\\ß");
}

TEST(CaseFold, CompareOrdersIgnoringCase) {
  EXPECT_EQ(CompareIgnoreCase(u"alpha", u"ALPHA"), 0);
  EXPECT_LT(CompareIgnoreCase(u"Alpha", u"beta"), 0);
  EXPECT_GT(CompareIgnoreCase(u"gamma", u"Beta"), 0);
  EXPECT_LT(CompareIgnoreCase(u"ab", u"abc"), 0);
  EXPECT_TRUE(EqualsIgnoreCase(u"Čtení", u"čTENÍ"));
  EXPECT_FALSE(EqualsIgnoreCase(u"Čtení", u"Cteni"));
}

TEST(Utf, RoundTripsIncludingSurrogatePairs) {
  const std::u16string texts[] = {u"", u"přehled.txt", u"a\U0001F600b", u"日本語"};
  for (const auto& text : texts) EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(ToUtf8(u"přehled"),
            "p\xc5\x99"
            "ehled");
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"a\xff"
       "b",
       u"a\uFFFDb"},        // not a lead byte
      {"\xc5", u"\uFFFD"},  // cut short at the end
      {"\xc5"
       "a",
       u"\uFFFDa"},                     // cut short before ASCII
      {"\xc0\x80", u"\uFFFD"},          // overlong NUL
      {"\xed\xa0\x80", u"\uFFFD"},      // an encoded surrogate
      {"\xf4\x90\x80\x80", u"\uFFFD"},  // above U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.bytes;
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(ToUtf8(lone),
            "a\xef\xbf\xbd"
            "b");
}

TEST(Utf, Utf16LittleEndianBytesAsStoredInFilesAndValues) {
  EXPECT_EQ(ToUtf16LeBytes(u"aČ", false), (std::vector<std::uint8_t>{0x61, 0, 0x0C, 0x01}));
  EXPECT_EQ(ToUtf16LeBytes(u"a", true), (std::vector<std::uint8_t>{0x61, 0, 0, 0}));
  const std::vector<std::uint8_t> stored{0x61, 0, 0, 0, 0x62, 0, 0x63};  // "a", NUL, "b", half
  EXPECT_EQ(FromUtf16LeBytes(stored, true), u"a");
  EXPECT_EQ(FromUtf16LeBytes(stored, false), std::u16string(u"a\0b", 3));
  EXPECT_EQ(FromUtf16LeBytes(ToUtf16LeBytes(u"přehled\U0001F600", false), false), u"přehled\U0001F600");
}

}  // namespace
}  // namespace platform
