#include <gtest/gtest.h>

#include "platform/base/Keys.h"
#include "platform/base/PlatformLanguage.h"
#include "platform/controls/MessageBox.h"
#include "support/PhoneFixture.h"

namespace platform {
namespace {

class MessageBoxTest : public testing_support::PhoneFixture {};

TEST_F(MessageBoxTest, AnswersByKey) {
  const struct {
    std::uint32_t flags;
    std::uint32_t key;
    int answer;
  } cases[] = {
      {MB_OK, VK_TSOFT1, IDOK},     {MB_OK, VK_RETURN, IDOK},    {MB_OK, VK_TBACK, IDOK},
      {MB_YESNO, VK_TSOFT1, IDYES}, {MB_YESNO, VK_TSOFT2, IDNO}, {MB_YESNO, VK_RETURN, IDYES},
      {MB_YESNO, VK_TBACK, IDNO},
  };
  for (const auto& c : cases) {
    // Keys that mean nothing to a box go first; the box stays open for them.
    input.Press(VK_DOWN).Press(VK_0 + 1).Press(c.key);
    EXPECT_EQ(MessageBox(main.Handle(), u"Text", u"Caption", c.flags | MB_ICONQUESTION), c.answer)
        << "flags " << c.flags << " key " << c.key;
    EXPECT_TRUE(input.Done());
  }
  // The soft key 2 of an OK box has no button: the box stays open until OK.
  input.Press(VK_TSOFT2).Press(VK_TSOFT1);
  EXPECT_EQ(MessageBox(main.Handle(), u"Text", u"Caption", MB_OK), IDOK);
  EXPECT_TRUE(main.log.empty()) << "nothing reached the owner";
}

TEST_F(MessageBoxTest, TextScreenShowsCaptionIconTextAndSoftKeys) {
  SetPlatformLanguage("cs");
  TextScreen shown;
  input.Capture(&shown).Press(VK_TSOFT2);
  EXPECT_EQ(MessageBox(main.Handle(), u"Soubor nelze smazat.\nJe jen pro čtení.", u"Chyba vznik",
                       MB_YESNO | MB_ICONSTOP),
            IDNO);
  const std::vector<std::u16string> expected{
      u"== Chyba vznik ==", u"(!) Chyba vznik", u"Soubor nelze smazat.",
      u"Je jen pro čtení.", u"[Ano]   [Ne]",
  };
  EXPECT_EQ(shown.Lines(), expected) << shown.ToUtf8();
  // Afterwards the owner is back on top, enabled, with its focus.
  EXPECT_EQ(desktop.TopLevelWindows(), std::vector<Hwnd>{main.Handle()});
  EXPECT_TRUE(main.IsEnabled());
  EXPECT_EQ(desktop.Focus(), main.Handle());
  EXPECT_EQ(desktop.ActiveWindow(), main.Handle());
}

TEST_F(MessageBoxTest, SoftKeysSpeakThePlatformLanguage) {
  const struct {
    const char* language;
    const char16_t* yesNo;
    const char16_t* ok;
  } cases[] = {
      {"cs", u"[Ano]   [Ne]", u"[OK]   []"},
      {"it", u"[Sì]   [No]", u"[OK]   []"},
      {"en", u"[Yes]   [No]", u"[OK]   []"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetPlatformLanguage(c.language));
    TextScreen yesNo, ok;
    input.Capture(&yesNo).Press(VK_TBACK);
    MessageBox(main.Handle(), u"?", u"Confirm", MB_YESNO);
    input.Capture(&ok).Press(VK_TBACK);
    MessageBox(main.Handle(), u"!", u"Info", MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(yesNo.Lines().back(), c.yesNo) << c.language;
    EXPECT_EQ(ok.Lines().back(), c.ok) << c.language;
    EXPECT_EQ(ok.Lines()[1], u"(i) Info");
  }
  EXPECT_FALSE(SetPlatformLanguage("de"));
  EXPECT_EQ(PlatformString(PlatformText::Yes), u"Yes");
}

TEST_F(MessageBoxTest, BoxOverABoxAnswersEachInTurn) {
  int inner = 0;
  input.Then([&] {
    input.Press(VK_TSOFT1);  // answers the inner box
    inner = MessageBox(main.Handle(), u"Inner", u"Two", MB_YESNO);
  });
  input.Press(VK_TSOFT2);  // then the outer one
  EXPECT_EQ(MessageBox(main.Handle(), u"Outer", u"One", MB_YESNO), IDNO);
  EXPECT_EQ(inner, IDYES);
}

}  // namespace
}  // namespace platform
