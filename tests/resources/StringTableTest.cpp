#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ResourceSets.h"
#include "platform/base/Utf.h"
#include "resources/StringIds.h"
#include "support/ActiveResourcesGuard.h"

namespace ferrolind {
namespace {

using testing_resources::kCzech;
using testing_resources::kItalian;
using testing_resources::Translation;
using testing_resources::TranslationName;

// The format specifiers of a text in order: "%s", "%d", "%.1f", "%.2f", "%%", and anything
// else after a "%" as it stands, so that an unsupported one shows up in the comparison.
std::vector<std::u16string> Specifiers(std::u16string_view text) {
  static const std::u16string_view known[] = {u"%%", u"%s", u"%d", u"%.1f", u"%.2f"};
  std::vector<std::u16string> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    std::u16string_view rest = text.substr(i);
    std::u16string specifier;
    for (std::u16string_view k : known) {
      if (rest.starts_with(k)) specifier = std::u16string(k);
    }
    if (specifier.empty()) specifier = std::u16string(rest.substr(0, 2));
    found.push_back(specifier);
    i += specifier.size() - 1;
  }
  return found;
}

std::string Utf8(const std::u16string* text) { return text ? platform::ToUtf8(*text) : "(none)"; }

TEST(Specifiers, ReadsEachKindOnceAndKeepsUnknownOnes) {
  EXPECT_EQ(Specifiers(u"%d B, %.1f KB, %.2f MB, %s, 50 %%"),
            (std::vector<std::u16string>{u"%d", u"%.1f", u"%.2f", u"%s", u"%%"}));
  EXPECT_EQ(Specifiers(u"%ls and %"), (std::vector<std::u16string>{u"%l", u"%"}));
}

class Strings : public ::testing::TestWithParam<Translation> {
 protected:
  const ResourceSet& set() const { return GetParam().get(); }
};

TEST_P(Strings, HoldsEveryIdFromSixToItsLastAndNoOther) {
  std::vector<std::uint32_t> expected;
  for (std::uint32_t id = kStrFirst; id <= GetParam().lastString; ++id) expected.push_back(id);
  EXPECT_EQ(set().StringIds(), expected);
  for (std::uint32_t id : expected) {
    const std::u16string* text = set().String(id);
    ASSERT_NE(text, nullptr) << "string " << id;
    EXPECT_FALSE(text->empty()) << "string " << id;
  }
}

TEST_P(Strings, UseOnlyTheSpecifiersTheProgramFormats) {
  for (std::uint32_t id : set().StringIds()) {
    for (const std::u16string& specifier : Specifiers(*set().String(id))) {
      EXPECT_TRUE(specifier == u"%s" || specifier == u"%d" || specifier == u"%.1f" || specifier == u"%.2f" ||
                  specifier == u"%%")
          << "string " << id << ": " << Utf8(set().String(id));
    }
  }
}

// Texts the program joins with names or matches against menu items.
TEST_P(Strings, KeepTheShapesTheProgramReliesOn) {
  auto text = [&](std::uint32_t id) { return *set().String(id); };
  // The collision prefixes are put straight in front of a name.
  EXPECT_TRUE(text(kStrCopyPrefix).ends_with(u' '));
  EXPECT_TRUE(text(kStrShortcutPrefix).ends_with(u' '));
  // 40021 switches between these two; the shortcut column stays "*".
  EXPECT_TRUE(text(kStrMenuSelectItem).ends_with(u"\t*"));
  EXPECT_TRUE(text(kStrMenuDeselectItem).ends_with(u"\t*"));
  EXPECT_NE(text(kStrMenuSelectItem), text(kStrMenuDeselectItem));
  // The byte formats of the information line.
  EXPECT_EQ(Specifiers(text(kStrBytesFormat)), std::vector<std::u16string>{u"%d"});
  EXPECT_EQ(Specifiers(text(kStrKilobytesFormat)), std::vector<std::u16string>{u"%.1f"});
  EXPECT_EQ(Specifiers(text(kStrMegabytesFormat)), std::vector<std::u16string>{u"%.2f"});
  EXPECT_EQ(Specifiers(text(kStrFolderCounts)), (std::vector<std::u16string>{u"%d", u"%d"}));
}

INSTANTIATE_TEST_SUITE_P(Translations, Strings, ::testing::Values(kCzech, kItalian), TranslationName);

TEST(Translation, ItalianKeepsTheCzechSpecifiersInOrder) {
  const ResourceSet& cs = CzechResources();
  const ResourceSet& it = ItalianResources();
  for (std::uint32_t id : it.StringIds()) {
    ASSERT_NE(cs.String(id), nullptr);
    EXPECT_EQ(Specifiers(*it.String(id)), Specifiers(*cs.String(id)))
        << "string " << id << "\n  cs: " << Utf8(cs.String(id)) << "\n  it: " << Utf8(it.String(id));
  }
}

TEST(Translation, OnlyTheCzechSetSwitchesOnTheMailOrMmsText) {
  ASSERT_NE(CzechResources().String(kStrHasMailOrMmsText), nullptr);
  EXPECT_EQ(*CzechResources().String(kStrHasMailOrMmsText), u"1");
  EXPECT_NE(CzechResources().String(kStrSendByMailOrMms), nullptr);
  EXPECT_EQ(ItalianResources().String(kStrHasMailOrMmsText), nullptr);
  EXPECT_EQ(ItalianResources().String(kStrSendByMailOrMms), nullptr);
}

TEST(Translation, ItalianTextsAreTranslated) {
  // Texts that could stay alike in both languages: names, formats, abbreviations.
  const std::vector<std::uint32_t> alike = {kStrProgramName,     kStrArchiveProgressTitle,
                                            kStrBytesFormat,     kStrKilobytesFormat,
                                            kStrMegabytesFormat, kStrBluetoothCaption};
  for (std::uint32_t id : ItalianResources().StringIds()) {
    if (std::find(alike.begin(), alike.end(), id) != alike.end()) continue;
    EXPECT_NE(*ItalianResources().String(id), *CzechResources().String(id))
        << "string " << id << " is the Czech text";
  }
}

// The active set is process-wide; each case leaves the one it found.
class ActiveSet : public ::testing::Test {
 protected:
  testing_support::ActiveResourcesGuard activeResources_;
};

TEST_F(ActiveSet, LoadStringReadsTheInstalledTranslation) {
  SetActiveResources(&CzechResources());
  EXPECT_EQ(LoadString(kStrErrorCaption), *CzechResources().String(kStrErrorCaption));
  EXPECT_EQ(&ActiveResources(), &CzechResources());
  SetActiveResources(&ItalianResources());
  EXPECT_EQ(LoadString(kStrErrorCaption), *ItalianResources().String(kStrErrorCaption));
  EXPECT_NE(LoadString(kStrErrorCaption), *CzechResources().String(kStrErrorCaption));
}

TEST_F(ActiveSet, MissingTextsAndMissingSetReadAsEmpty) {
  SetActiveResources(&ItalianResources());
  EXPECT_EQ(LoadString(kStrHasMailOrMmsText), u"");
  EXPECT_EQ(LoadString(0), u"");
  SetActiveResources(nullptr);
  EXPECT_EQ(LoadString(kStrFile), u"");
  EXPECT_TRUE(ActiveResources().StringIds().empty());
  EXPECT_EQ(ActiveResources().Menu(2), nullptr);
  EXPECT_TRUE(ActiveResources().RcData(1).empty());
}

}  // namespace
}  // namespace ferrolind
