#include <gtest/gtest.h>

#include "platform/base/Keys.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/SoftKeyBar.h"
#include "platform/controls/Static.h"
#include "platform/controls/TreeView.h"
#include "platform/shell/PhoneShell.h"
#include "support/PhoneFixture.h"
#include "support/TestResources.h"

namespace platform {
namespace {

using testing_support::Logged;

// A dialog of the kind the program makes: a label, two edit fields, a check box.
DialogTemplate NameDialog() {
  DialogTemplate t;
  t.title = u"Jméno";
  t.rect = {10, 40, 166, 160};
  t.items = {
      {100, std::u16string(kClassStatic), u"Název:", {4, 4, 150, 18}, 0},
      {101, std::u16string(kClassEdit), u"a.txt", {4, 20, 150, 38}, WS_TABSTOP | WS_VISIBLE},
      {102, std::u16string(kClassEdit), u"", {4, 42, 150, 60}, WS_TABSTOP | WS_VISIBLE},
      {103,
       std::u16string(kClassButton),
       u"Skrytý",
       {4, 64, 150, 80},
       WS_TABSTOP | WS_VISIBLE | BS_AUTOCHECKBOX},
  };
  for (auto& item : t.items) item.style |= WS_VISIBLE;
  return t;
}

// Records its messages and lets a test decide what its start does.
class TestDialog : public Dialog {
 public:
  std::vector<Logged> log;
  std::function<LResult(Hwnd firstStop)> onInit;
  std::function<void(WParam, LParam)> onHotKey;

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    switch (message) {
      case WM_INITDIALOG:
        log.push_back({message, static_cast<std::intptr_t>(lParam), 0});
        return onInit ? onInit(static_cast<Hwnd>(wParam)) : Dialog::WindowProc(message, wParam, lParam);
      case WM_COMMAND:
        log.push_back({message, static_cast<std::intptr_t>(wParam), 0});
        if (LoWord(wParam) >= 1 && LoWord(wParam) <= 7 && HiWord(wParam) == 0 && LoWord(wParam) != IDCANCEL) {
          EndDialog(static_cast<int>(LoWord(wParam)));
          return 0;
        }
        break;
      case WM_HOTKEY:
        log.push_back({message, lParam, 0});
        if (onHotKey) onHotKey(wParam, lParam);
        return 0;
      default: break;
    }
    return Dialog::WindowProc(message, wParam, lParam);
  }
};

class DialogTest : public testing_support::PhoneFixture {
 protected:
  DialogTest() {
    main.answer = [](std::uint32_t, WParam, LParam) { return std::nullopt; };
  }
  std::string Focused() {
    Window* w = desktop.Find(desktop.Focus());
    return w ? std::to_string(w->Id()) : "none";
  }
};

TEST_F(DialogTest, InitDialogGetsTheFirstTabStopAndItsAnswerDecidesTheFocus) {
  TestDialog focusing;
  Hwnd offered = kNoWindow;
  std::string focusAtStart;
  focusing.onInit = [&](Hwnd first) {
    offered = first;
    return 1;
  };
  input.Then([&] { focusAtStart = Focused(); }).Press(VK_TBACK);
  EXPECT_EQ(focusing.RunModal(NameDialog(), main.Handle(), 77), IDCANCEL);
  EXPECT_EQ(focusAtStart, "101");
  EXPECT_EQ(focusing.log.front(), (Logged{WM_INITDIALOG, 77, 0}));
  EXPECT_NE(offered, kNoWindow);

  // A start that answers 0 keeps the focus it chose itself.
  TestDialog choosing;
  choosing.onInit = [&](Hwnd) {
    desktop.SetFocus(choosing.Item(103)->Handle());
    return 0;
  };
  input.Then([&] { focusAtStart = Focused(); }).Press(VK_TBACK);
  choosing.RunModal(NameDialog(), main.Handle());
  EXPECT_EQ(focusAtStart, "103");
  EXPECT_EQ(desktop.Focus(), main.Handle()) << "the focus returns to the owner";
}

TEST_F(DialogTest, UpAndDownMoveBetweenTabStopsAndWrap) {
  TestDialog dialog;
  std::vector<std::string> seen;
  auto note = [&] { seen.push_back(Focused()); };
  input.Then(note).Press(VK_DOWN).Then(note).Press(VK_DOWN).Then(note).Press(VK_DOWN).Then(note);
  input.Press(VK_UP).Then(note).Press(VK_TBACK);
  dialog.RunModal(NameDialog(), main.Handle());
  EXPECT_EQ(seen, (std::vector<std::string>{"101", "102", "103", "101", "103"}));
}

TEST_F(DialogTest, SoftKeyCommandEndsTheDialogWithItsCode) {
  testing_support::TestResources resources;
  resources.strings = {{42, u"Ano"}, {43, u"Zavřít"}};
  resources.menus[2] = MenuTemplate{};
  resources.rcdata[2] =
      SoftKeyBarRecord{2, {{0xFFFE, 1, 4, 16, 42, 0, 0xFFFF}, {0xFFFE, 7, 4, 16, 43, 0, 0xFFFF}}}.Serialize();
  const struct {
    std::uint32_t key;
    int code;
  } cases[] = {{VK_TSOFT1, 1}, {VK_TSOFT2, 7}, {VK_TBACK, IDCANCEL}};
  for (const auto& c : cases) {
    TestDialog dialog;
    TextScreen shown;
    dialog.onInit = [&](Hwnd) {
      EXPECT_TRUE(InitFullScreenDialog(dialog.Handle(), SHIDIF_SIZEDLGFULLSCREEN));
      EXPECT_NE(CreateSoftKeyBar(dialog.Handle(), 2, resources), kNoWindow);
      return 1;
    };
    input.Capture(&shown).Press(c.key);
    EXPECT_EQ(dialog.RunModal(NameDialog(), main.Handle()), c.code) << c.key;
    EXPECT_FALSE(desktop.IsWindow(dialog.Handle()));
    const std::vector<std::u16string> expected{
        u"== Jméno ==", u"  Název:", u"> [a.txt|]", u"  []", u"  [ ] Skrytý", u"[Ano]   [Zavřít]",
    };
    EXPECT_EQ(shown.Lines(), expected) << shown.ToUtf8();
  }
  // Full-screen set-up filled the work area; the main window is visible again.
  EXPECT_TRUE(ScreenText().starts_with("== Main window ==")) << ScreenText();
}

TEST_F(DialogTest, FullScreenSetUpSizesToTheWorkAreaAndCanBeMadeToFail) {
  TestDialog dialog;
  Rect sized, unsized;
  bool failed = true;
  dialog.onInit = [&](Hwnd) {
    unsized = dialog.WindowRect();
    SetFullScreenInitFailureForTesting(true);
    failed = !InitFullScreenDialog(dialog.Handle(), 0x0D);
    SetFullScreenInitFailureForTesting(false);
    EXPECT_TRUE(InitFullScreenDialog(dialog.Handle(), 0x0D));
    sized = dialog.WindowRect();
    dialog.EndDialog(1);
    return 1;
  };
  EXPECT_EQ(dialog.RunModal(NameDialog(), main.Handle()), 1) << "ended during its start";
  EXPECT_TRUE(failed);
  EXPECT_EQ(unsized, (Rect{10, 40, 166, 160}));
  EXPECT_EQ(sized, kWorkArea);
  EXPECT_FALSE(InitFullScreenDialog(0x7777, SHIDIF_SIZEDLGFULLSCREEN));
}

TEST_F(DialogTest, ForwardedBackDeletesInTheFocusedEditInsteadOfClosing) {
  testing_support::TestResources resources;
  resources.strings = {{42, u"Ano"}};
  resources.menus[2] = MenuTemplate{};
  resources.rcdata[2] = SoftKeyBarRecord{2, {{0xFFFE, 1, 4, 16, 42, 0, 0xFFFF}}}.Serialize();
  TestDialog dialog;
  dialog.onInit = [&](Hwnd) {
    const Hwnd bar = CreateSoftKeyBar(dialog.Handle(), 2, resources);
    SoftKeyBar::FromHandle(bar)->OverrideBackKey(true);
    return 1;
  };
  dialog.onHotKey = [](WParam wParam, LParam lParam) {
    if (HiWord(static_cast<std::uintptr_t>(lParam)) == VK_TBACK)
      SendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
  };
  std::u16string name;
  input.Press(VK_TBACK).Type(u"md").Press(VK_LEFT).Press(VK_TBACK).Press(VK_TBACK);
  input.Then([&] { name = dialog.ItemAs<Edit>(101)->Text(); }).Press(VK_TSOFT1);
  EXPECT_EQ(dialog.RunModal(NameDialog(), main.Handle()), 1);
  // "a.txt" less its "t", plus "md", then the two characters before the caret ("xm").
  EXPECT_EQ(name, u"a.td");
  EXPECT_EQ(dialog.log.back(), (Logged{WM_COMMAND, 1, 0}));
  std::size_t hotKeys = 0;
  for (const Logged& m : dialog.log) hotKeys += m.message == WM_HOTKEY;
  EXPECT_EQ(hotKeys, 3u);
}

TEST_F(DialogTest, DialogOverDialogReturnsToTheFirst) {
  TestDialog outer;
  int innerCode = 0;
  std::string focusAfterInner;
  input.Press(VK_DOWN).Then([&] {
    TestDialog inner;
    DialogTemplate t = NameDialog();
    t.title = u"Vnořený";
    TextScreen shown;
    bool outerEnabled = true;
    input.Capture(&shown).Press(VK_DOWN, 2).Then([&] {
      outerEnabled = outer.IsEnabled();
      inner.EndDialog(42);
    });
    innerCode = inner.RunModal(t, outer.Handle());
    EXPECT_TRUE(shown.Contains(u"== Vnořený ==")) << shown.ToUtf8();
    EXPECT_FALSE(outerEnabled) << "the owner is disabled while the inner dialog runs";
    EXPECT_TRUE(outer.IsEnabled());
  });
  input.Then([&] { focusAfterInner = Focused(); }).Press(VK_TBACK);
  EXPECT_EQ(outer.RunModal(NameDialog(), main.Handle()), IDCANCEL);
  EXPECT_EQ(innerCode, 42);
  EXPECT_EQ(focusAfterInner, "102") << "the outer dialog keeps its focus";
  EXPECT_TRUE(main.IsEnabled());
}

TEST_F(DialogTest, UnknownClassesBecomePlaceholdersAndFactoriesAddClasses) {
  DialogTemplate t = NameDialog();
  t.items.push_back({200, u"NoSuchControl32", u"seznam", {4, 84, 150, 120}, WS_VISIBLE});
  t.items.push_back({201, u"Fancy", u"", {4, 120, 150, 130}, WS_VISIBLE | WS_TABSTOP});
  TestDialog dialog;
  TextScreen shown;
  input.Capture(&shown).Press(VK_TBACK);
  ::testing::internal::CaptureStderr();
  dialog.RunModal(t, main.Handle());
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(dialog.UnknownClasses(), (std::vector<std::u16string>{u"NoSuchControl32", u"Fancy"}));
  EXPECT_NE(errors.find("NoSuchControl32"), std::string::npos);
  EXPECT_TRUE(shown.Contains(u"  seznam")) << shown.ToUtf8();

  // The class is known for the rest of this test only: an empty factory makes it
  // unknown again for the tests after this one.
  struct Unregister {
    ~Unregister() { RegisterDialogControlClass(u"fancy", nullptr); }
  } unregister;
  RegisterDialogControlClass(u"fancy", [](const DialogItemTemplate& item) {
    auto box = std::make_unique<CheckBox>();
    box->SetCheck(item.id == 201);
    return box;
  });
  TestDialog again;
  input.Capture(&shown).Press(VK_TBACK);
  again.RunModal(t, main.Handle());
  EXPECT_EQ(again.UnknownClasses(), std::vector<std::u16string>{u"NoSuchControl32"});
  EXPECT_TRUE(shown.Contains(u"  [x] ")) << shown.ToUtf8();
}

TEST_F(DialogTest, MessageBoxOwnedByADialogDuringItsStart) {
  // The program's failure path: a box during WM_INITDIALOG, then the end.
  TestDialog dialog;
  dialog.onInit = [&](Hwnd) {
    MessageBox(dialog.Handle(), u"Dialog failed", u"Debug", MB_OK);
    dialog.EndDialog(2);
    return 1;
  };
  input.Press(VK_TSOFT1);
  EXPECT_EQ(dialog.RunModal(NameDialog(), main.Handle()), 2);
  EXPECT_TRUE(input.Done());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(DialogTest, NotificationFromAControlWithTheCancelIdDoesNotEndTheDialog) {
  DialogTemplate t;
  t.title = u"Ids";
  t.rect = kWorkArea;
  t.items = {{IDCANCEL, std::u16string(kClassEdit), u"", {4, 4, 150, 22}, WS_VISIBLE | WS_TABSTOP}};
  Dialog dialog;
  bool open = false;
  input.Type(u"x").Then([&] { open = desktop.IsWindow(dialog.Handle()); }).Press(VK_TBACK);
  EXPECT_EQ(dialog.RunModal(t, main.Handle()), IDCANCEL);
  EXPECT_TRUE(open) << "focus and change notifications of control 2 are not the cancel command";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(DialogTest, DialogEndedByAWorkersSendReturnsAtOnce) {
  constexpr std::uint32_t kDone = WM_USER + 7;
  class WorkerDialog : public Dialog {
   public:
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
      if (message == kDone) {
        EndDialog(static_cast<int>(wParam));
        return 1;
      }
      return Dialog::WindowProc(message, wParam, lParam);
    }
  } dialog;
  std::thread worker;
  input.Then(
      [&] { worker = std::thread([&, hwnd = dialog.Handle()] { desktop.SendMessage(hwnd, kDone, 5); }); });
  // No further step: only the worker's message can end the dialog.
  EXPECT_EQ(dialog.RunModal(NameDialog(), main.Handle()), 5);
  worker.join();
}

}  // namespace
}  // namespace platform
