#include <gtest/gtest.h>

#include <functional>

#include "platform/base/Keys.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Progress.h"
#include "platform/controls/Static.h"
#include "support/PhoneFixture.h"

namespace platform {
namespace {

using testing_support::Logged;

class EditTest : public testing_support::PhoneFixture {
 protected:
  EditTest() {
    edit.Create(main.Handle(), u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, {4, 4, 170, 22}, 101);
    desktop.SetFocus(edit.Handle());
    main.log.clear();
  }

  std::u16string Shown() {
    TextScreen screen;
    edit.RenderText(screen);
    return screen.Lines().at(0);
  }

  // The forwarded Back key as a dialog hands it on.
  void Back() {
    desktop.SendMessage(edit.Handle(), WM_HOTKEY, 0, static_cast<LParam>(MakeLong(0, VK_TBACK)));
  }

  std::size_t Changes() const {
    std::size_t n = 0;
    for (const Logged& m : main.log) n += m.param == static_cast<std::intptr_t>(MakeLong(101, EN_CHANGE));
    return n;
  }

  Edit edit;
};

TEST_F(EditTest, TypingGoesInAtTheCaretAndNotifiesEachChange) {
  input.Type(u"abc").Press(VK_LEFT, 2).Type(u"X").Press(VK_0 + 7).Press(VK_TSTAR).Press(VK_RIGHT, 5);
  input.Run();
  EXPECT_EQ(edit.Text(), u"aX7*bc");
  EXPECT_EQ(Shown(), u"[aX7*bc|]");
  EXPECT_EQ(Changes(), 6u);
  // Up and down are not the field's: a dialog moves the focus with them.
  EXPECT_EQ(desktop.SendMessage(edit.Handle(), WM_GETDLGCODE) & (DLGC_WANTARROWS | DLGC_WANTALLKEYS), 0);
  EXPECT_NE(desktop.SendMessage(edit.Handle(), WM_GETDLGCODE) & DLGC_WANTCHARS, 0);
}

TEST_F(EditTest, BackDeletesBeforeTheCaretOrTheSelection) {
  edit.SetText(u"report.txt");
  EXPECT_EQ(edit.Caret(), 10u) << "setting the text puts the caret at its end";
  Back();
  EXPECT_EQ(edit.Text(), u"report.tx");
  edit.SetSel(0, 6);
  EXPECT_EQ(Shown(), u"[{report}|.tx]");
  Back();
  EXPECT_EQ(edit.Text(), u".tx");
  EXPECT_EQ(edit.Caret(), 0u);
  Back();  // nothing before the caret
  EXPECT_EQ(edit.Text(), u".tx");
  // The release of the key (key-up modifier) deletes nothing.
  edit.SetSel(-1, -1);
  desktop.SendMessage(edit.Handle(), WM_HOTKEY, 0, static_cast<LParam>(MakeLong(0x1000, VK_TBACK)));
  EXPECT_EQ(edit.Text(), u".tx");
}

TEST_F(EditTest, TypingReplacesTheSelection) {
  edit.SetText(u"name.txt");
  edit.SetSel(0, 4);
  EXPECT_EQ(edit.SelectedText(), u"name");
  input.Type(u"x");
  input.Run();
  EXPECT_EQ(edit.Text(), u"x.txt");
  EXPECT_EQ(Shown(), u"[x|.txt]");
  edit.SelectAll();
  EXPECT_EQ(Shown(), u"[{x.txt}|]");
  // Left and right first collapse a selection to its edge.
  input.Press(VK_LEFT);
  input.Run();
  EXPECT_EQ(Shown(), u"[|x.txt]");
  edit.SetSel(5, 1);  // the caret at the start of the selection
  EXPECT_EQ(Shown(), u"[x|{.txt}]");
  EXPECT_EQ(desktop.SendMessage(edit.Handle(), EM_GETSEL), static_cast<LResult>(MakeLong(1, 5)));
}

TEST_F(EditTest, LengthLimitRefusesWhatDoesNotFit) {
  edit.SetLimitText(4);
  input.Type(u"abcdef");
  input.Run();
  EXPECT_EQ(edit.Text(), u"abcd");
  std::size_t maxText = 0;
  for (const Logged& m : main.log)
    maxText += m.param == static_cast<std::intptr_t>(MakeLong(101, EN_MAXTEXT));
  EXPECT_EQ(maxText, 2u);
  // Replacing a selection needs only the room the selection leaves.
  edit.SetSel(1, 3);
  input.Type(u"XY");
  input.Run();
  EXPECT_EQ(edit.Text(), u"aXYd");
  // ReplaceSel cuts what does not fit.
  edit.SetSel(0, 0);
  edit.ReplaceSel(u"123");
  EXPECT_EQ(edit.Text(), u"aXYd");
  edit.SetSel(0, 1);
  edit.ReplaceSel(u"123");
  EXPECT_EQ(edit.Text(), u"1XYd");
}

TEST_F(EditTest, ReadOnlyAndNumberFieldsRefuseWhatTheyMustNot) {
  edit.SetText(u"12");
  edit.SetReadOnly(true);
  main.log.clear();
  input.Type(u"3a").Then([this] { Back(); }).Press(VK_LEFT);
  input.Run();
  EXPECT_EQ(edit.Text(), u"12");
  EXPECT_EQ(edit.Caret(), 1u) << "the caret still moves";
  EXPECT_EQ(Changes(), 0u);

  edit.SetReadOnly(false);
  edit.SetStyle(edit.Style() | ES_NUMBER);
  input.Type(u"a3.4");
  input.Run();
  EXPECT_EQ(edit.Text(), u"1342");
}

TEST_F(EditTest, TextSetFromAnotherThreadArrivesWithItsNotification) {
  std::thread worker([this] { desktop.SetWindowText(edit.Handle(), u"z vlákna"); });
  while (edit.Text() != u"z vlákna") desktop.PumpUntilIdle();
  worker.join();
  EXPECT_EQ(Changes(), 1u);
  EXPECT_EQ(edit.Caret(), 8u);
}

TEST_F(EditTest, CharactersBeyondTheBmpStayWhole) {
  // Each case starts from an empty field and types "a", a face and "b".
  struct Case {
    const char* what;
    std::function<void()> then;
    std::u16string text;
    std::u16string shown;
  };
  const Case cases[] = {
      {"Back deletes the whole character", [this] { input.Then([this] { Back(), Back(); }); }, u"a", u"[a|]"},
      {"left steps over it", [this] { input.Press(VK_LEFT, 2); }, u"a\U0001F600b", u"[a|\U0001F600b]"},
      {"right steps over it", [this] { input.Press(VK_LEFT, 3).Press(VK_RIGHT, 2); }, u"a\U0001F600b",
       u"[a\U0001F600|b]"},
      {"Back after left deletes it whole", [this] { input.Press(VK_LEFT).Then([this] { Back(); }); }, u"ab",
       u"[a|b]"},
      {"a selection ending inside it takes it whole", [this] { input.Then([this] { edit.SetSel(0, 2); }); },
       u"a\U0001F600b", u"[{a}|\U0001F600b]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edit.SetText(u"");
    input.Type(u"a\U0001F600b");
    c.then();
    input.Run();
    EXPECT_EQ(edit.Text(), c.text);
    EXPECT_EQ(Shown(), c.shown);
  }

  // Back twice after typing the face alone leaves nothing behind, not half of it.
  edit.SetText(u"");
  input.Type(u"\U0001F600");
  input.Run();
  Back();
  EXPECT_EQ(edit.Text(), u"");
  // A field with room for one more unit refuses the face rather than keeping half.
  edit.SetLimitText(2);
  edit.SetText(u"a");
  input.Type(u"\U0001F600");
  input.Run();
  EXPECT_EQ(edit.Text(), u"a");
  edit.SetSel(-1, -1);
  edit.ReplaceSel(u"\U0001F600");
  EXPECT_EQ(edit.Text(), u"a");
}

TEST_F(EditTest, UnfocusedFieldShowsNoCaret) {
  edit.SetText(u"abc");
  desktop.SetFocus(main.Handle());
  EXPECT_EQ(Shown(), u"[abc]");
}

class CheckBoxTest : public testing_support::PhoneFixture {};

TEST_F(CheckBoxTest, ActionTogglesAnAutomaticBoxAndNotifies) {
  CheckBox automatic, manual;
  automatic.Create(main.Handle(), u"BUTTON", u"Skrytý", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                   {0, 0, 170, 16}, 7);
  manual.Create(main.Handle(), u"BUTTON", u"Archiv", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, {0, 16, 170, 32},
                8);
  desktop.SetFocus(automatic.Handle());
  input.Press(VK_RETURN).Press(VK_0 + 1).Then([&] { desktop.SetFocus(manual.Handle()); }).Press(VK_RETURN);
  input.Run();
  EXPECT_TRUE(automatic.IsChecked());
  EXPECT_FALSE(manual.IsChecked()) << "a plain box leaves the state to its parent";
  const std::vector<Logged> expected{{WM_COMMAND, static_cast<std::intptr_t>(MakeLong(7, BN_CLICKED)), 0},
                                     {WM_COMMAND, static_cast<std::intptr_t>(MakeLong(8, BN_CLICKED)), 0}};
  EXPECT_EQ(main.Only(WM_COMMAND), expected);
  EXPECT_EQ(desktop.SendMessage(automatic.Handle(), BM_GETCHECK), static_cast<LResult>(BST_CHECKED));
  desktop.SendMessage(manual.Handle(), BM_SETCHECK, BST_CHECKED);
  EXPECT_TRUE(ScreenText().find("  [x] Skrytý\n  [x] Archiv\n") != std::string::npos) << ScreenText();

  // A disabled box ignores the key.
  automatic.Enable(false);
  desktop.SetFocus(automatic.Handle());
  input.Press(VK_RETURN);
  input.Run();
  EXPECT_TRUE(automatic.IsChecked());
}

class SmallControlsTest : public testing_support::PhoneFixture {};

TEST_F(SmallControlsTest, ProgressShowsTenCellsAndThePercentage) {
  Progress progress;
  progress.Create(main.Handle(), u"msctls_progress32", u"", WS_CHILD | WS_VISIBLE, {0, 0, 170, 12}, 1);
  const struct {
    int min, max, pos;
    const char16_t* shown;
  } cases[] = {
      {0, 100, 0, u"[          ] 0%"},     {0, 100, 50, u"[#####     ] 50%"},
      {0, 100, 100, u"[##########] 100%"}, {0, 100, 250, u"[##########] 100%"},
      {0, 3, 1, u"[###       ] 33%"},      {10, 20, 19, u"[######### ] 90%"},
      {5, 5, 5, u"[          ] 0%"},
  };
  for (const auto& c : cases) {
    progress.SetRange(c.min, c.max);
    progress.SetPos(c.pos);
    TextScreen screen;
    progress.RenderText(screen);
    EXPECT_EQ(screen.Lines().at(0), c.shown) << c.min << ".." << c.max << " at " << c.pos;
  }
  // From a worker, through messages.
  progress.SetRange(0, 100);
  std::thread worker([&] {
    desktop.SendMessage(progress.Handle(), PBM_SETRANGE32, 0, 1000);
    desktop.SendMessage(progress.Handle(), PBM_SETPOS, 250);
  });
  while (progress.Pos() != 250) desktop.PumpUntilIdle();
  worker.join();
  EXPECT_EQ(progress.Percent(), 25);
}

TEST_F(SmallControlsTest, StaticShowsItsLinesAndNothingWhenEmpty) {
  Static label, empty;
  label.Create(main.Handle(), u"STATIC", u"Složky: 3\nSoubory: 12", WS_CHILD | WS_VISIBLE | SS_RIGHT,
               {0, 0, 170, 30}, 1);
  empty.Create(main.Handle(), u"STATIC", u"", WS_CHILD | WS_VISIBLE, {0, 30, 170, 40}, 2);
  TextScreen screen;
  desktop.RenderText(screen);
  EXPECT_EQ(screen.Lines(), (std::vector<std::u16string>{u"== Main window ==", u"  Složky: 3",
                                                         u"  Soubory: 12", u"[]   []"}));
  EXPECT_EQ(label.TextFlags(), kTextRight | kTextWordBreak);
  label.SetStyle(SS_LEFTNOWORDWRAP | SS_CENTERIMAGE);
  EXPECT_EQ(label.TextFlags(), kTextLeft | kTextVCenter);
}

}  // namespace
}  // namespace platform
