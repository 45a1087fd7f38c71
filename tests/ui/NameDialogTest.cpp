#include "ui/NameDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "platform/controls/Edit.h"
#include "resources/ControlIds.h"
#include "resources/StringIds.h"
#include "resources/it/ItalianResources.h"
#include "support/ProgramFixture.h"

namespace ferrolind {
namespace {

using platform::ToUtf8;

class NameDialogTest : public testing_support::ProgramFixture {
 protected:
  // The name field's text form while the dialog is open, as a step of the script.
  void CaptureField(NameDialog& dialog, std::string* field) {
    input.Then([&dialog, field] {
      auto* edit = dialog.ItemAs<platform::Edit>(kCtlNameEdit);
      ASSERT_NE(edit, nullptr);
      ASSERT_TRUE(edit->HasFocus());
      platform::TextScreen screen;
      edit->RenderText(screen);
      *field = screen.ToUtf8();
    });
  }
  bool Shows(const std::string& screen, std::uint32_t stringId) {
    return screen.find(ToUtf8(LoadString(stringId))) != std::string::npos;
  }
};

TEST_F(NameDialogTest, TitlePromptAndSelectionFollowTheMode) {
  struct Case {
    const char* name;
    bool isFile;
    bool isNew;
    std::u16string initial;
    std::uint32_t title;
    std::uint32_t prompt;
    const char* field;  // the selection in braces, the caret as "|"
  } cases[] = {
      {"new file", true, true, LoadString(kStrDefaultFileName), kStrNewFileTitle, kStrNewFilePrompt,
       "[{Nový File}|.txt]"},
      {"new folder", false, true, LoadString(kStrDefaultFolderName), kStrNewFolderTitle, kStrNewFolderPrompt,
       "[{Nová složka}|]"},
      {"rename file", true, false, u"zpráva.doc", kStrRenameFileTitle, kStrRenameFilePrompt,
       "[{zpráva}|.doc]"},
      {"rename folder", false, false, u"Data.old", kStrRenameFolderTitle, kStrRenameFolderPrompt,
       "[{Data.old}|]"},
      // Too short to have an extension: all of it, as for a folder.
      {"short file", true, false, u"ab", kStrRenameFileTitle, kStrRenameFilePrompt, "[{ab}|]"},
      {"file of four", true, false, u".txt", kStrRenameFileTitle, kStrRenameFilePrompt, "[|.txt]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameDialog dialog(c.isFile, c.isNew, c.initial);
    std::string screen;
    std::string field;
    input.Then([&] { screen = ScreenText(); });
    CaptureField(dialog, &field);
    input.Press(platform::VK_TSOFT2);
    EXPECT_EQ(dialog.RunModal(platform::kNoWindow), 7);
    EXPECT_NE(screen.find("== " + ToUtf8(LoadString(c.title)) + " =="), std::string::npos) << screen;
    EXPECT_TRUE(Shows(screen, c.prompt)) << screen;
    EXPECT_NE(screen.find("Tip: následující znaky nejsou povoleny"), std::string::npos) << screen;
    EXPECT_EQ(field, std::string(c.field) + "\n");
  }
}

TEST_F(NameDialogTest, TypingReplacesTheNameAndKeepsTheExtension) {
  NameDialog dialog(true, true, LoadString(kStrDefaultFileName));
  input.Type(u"Seznam").Press(platform::VK_TSOFT1);
  EXPECT_EQ(dialog.RunModal(platform::kNoWindow), 1);
  EXPECT_EQ(dialog.Name(), u"Seznam.txt");
}

TEST_F(NameDialogTest, BackErasesInTheFieldInsteadOfClosing) {
  NameDialog dialog(true, true, LoadString(kStrDefaultFileName));
  input.Type(u"xyz").Press(platform::VK_TBACK, 2).Type(u"q").Press(platform::VK_TSOFT1);
  EXPECT_EQ(dialog.RunModal(platform::kNoWindow), 1);
  EXPECT_EQ(dialog.Name(), u"xq.txt");
}

TEST_F(NameDialogTest, CloseEndsWithSevenWhateverWasTyped) {
  NameDialog dialog(false, true, LoadString(kStrDefaultFolderName));
  input.Type(u"a:b").Press(platform::VK_TSOFT2);
  EXPECT_EQ(dialog.RunModal(platform::kNoWindow), 7);
}

TEST_F(NameDialogTest, InvalidNamesAreRefusedWithTheMessageAndTheDialogStays) {
  std::vector<std::u16string> invalid{u""};
  for (char16_t c : std::u16string_view(u"\\/:*?\"<>|"))
    invalid.push_back(u"ab" + std::u16string(1, c) + u"c");
  for (const std::u16string& typed : invalid) {
    SCOPED_TRACE(ToUtf8(typed));
    // A folder starts with all of its name selected, so typing replaces it.
    NameDialog dialog(false, false, u"Stará");
    std::string message;
    std::string after;
    if (typed.empty())
      input.Press(platform::VK_TBACK);
    else
      input.Type(typed);
    input.Press(platform::VK_TSOFT1).Then([&] { message = ScreenText(); }).Press(platform::VK_TSOFT1);
    CaptureField(dialog, &after);
    // Still open: the text can be corrected and confirmed.
    input.Type(u"Nová").Press(platform::VK_TSOFT1);
    EXPECT_EQ(dialog.RunModal(platform::kNoWindow), 1);
    EXPECT_NE(message.find("(!) " + ToUtf8(LoadString(kStrErrorCaption))), std::string::npos) << message;
    EXPECT_NE(message.find("jeden z následujícího znaku"), std::string::npos) << message;
    EXPECT_EQ(after, typed.empty() ? std::string("[|]\n") : "[{" + ToUtf8(typed) + "}|]\n");
    EXPECT_EQ(dialog.Name(), u"Nová");
  }
}

TEST_F(NameDialogTest, ValidationLooksOnlyForEmptinessAndTheNineCharacters) {
  struct Case {
    std::u16string name;
    bool valid;
  } cases[] = {
      {u"", false},     {u" ", true},      {u" a.txt ", true}, {u"...", true},
      {u"a.b.c", true}, {u"C:", false},    {u"a/b", false},    {u"a\\b", false},
      {u"x|", false},   {u"\"q\"", false}, {u"<a>", false},    {std::u16string(300, u'n'), true},
  };
  for (const Case& c : cases) EXPECT_EQ(NameDialog::IsValidName(c.name), c.valid) << ToUtf8(c.name);
}

TEST_F(NameDialogTest, LeadingAndTrailingBlanksAreConfirmedAsTyped) {
  NameDialog dialog(false, true, LoadString(kStrDefaultFolderName));
  input.Type(u" Zprávy ").Press(platform::VK_TSOFT1);
  EXPECT_EQ(dialog.RunModal(platform::kNoWindow), 1);
  EXPECT_EQ(dialog.Name(), u" Zprávy ");
}

TEST_F(NameDialogTest, TheItalianSetHasTheDialogWithItsOwnTexts) {
  SetActiveResources(&ItalianResources());
  NameDialog dialog(true, false, u"nota.txt");
  std::string screen;
  input.Then([&] { screen = ScreenText(); }).Type(u"lista").Press(platform::VK_TSOFT1);
  EXPECT_EQ(dialog.RunModal(platform::kNoWindow), 1);
  EXPECT_EQ(dialog.Name(), u"lista.txt");
  EXPECT_NE(screen.find("== Rinomina file =="), std::string::npos) << screen;
  EXPECT_NE(screen.find("Nuovo nome del file"), std::string::npos) << screen;
}

}  // namespace
}  // namespace ferrolind
