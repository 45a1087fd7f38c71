#include "util/FormatText.h"

#include <gtest/gtest.h>

#include "platform/base/Utf.h"

namespace ferrolind {
namespace {

TEST(FormatText, FillsEachSpecifier) {
  EXPECT_EQ(FormatText(u"Soubor %s nelze otevřít", {u"\\a.txt"}), u"Soubor \\a.txt nelze otevřít");
  EXPECT_EQ(FormatText(u"složky: %d, soubory: %d", {3, 12}), u"složky: 3, soubory: 12");
  EXPECT_EQ(FormatText(u"%d %%", {42}), u"42 %");
  EXPECT_EQ(FormatText(u"%.1f KB", {1.25}), u"1.2 KB");  // 1.25 is exact: round half to even
  EXPECT_EQ(FormatText(u"%.2f MB", {1.0 / 3}), u"0.33 MB");
  EXPECT_EQ(FormatText(u"%d", {-7}), u"-7");
  EXPECT_EQ(FormatText(u"100%%", {}), u"100%");
  EXPECT_EQ(FormatText(u"no specifiers", {}), u"no specifiers");
}

// A translation may get its specifiers wrong; such a text is shown as it stands rather
// than reading an argument that is not there or printing one as the wrong kind.
TEST(FormatText, MismatchedTextIsShownUnformatted) {
  const struct {
    std::u16string format;
    std::initializer_list<FormatArg> args;
  } cases[] = {
      {u"%s and %s", {u"one"}},  // too few arguments
      {u"%d", {}},               // none at all
      {u"%s", {u"a", u"b"}},     // too many
      {u"%d files", {u"text"}},  // text for a count
      {u"%s", {5}},              // count for a text
      {u"%x", {5}},              // a specifier we do not have
      {u"%.3f", {1.5}},          // nor this one
      {u"%n", {5}},              // never writes through an argument
      {u"trailing %", {5}},      // a lone percent at the end
      {u"%.1f", {u"x"}},         // text for a real number
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.format) << platform::ToUtf8(c.format);
}

TEST(FormatText, RealSpecifierTakesACount) { EXPECT_EQ(FormatText(u"%.2f", {3}), u"3.00"); }

}  // namespace
}  // namespace ferrolind
