#include "ui/PhoneDialog.h"

#include <gtest/gtest.h>

#include "platform/base/Keys.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "resources/ResourceSet.h"
#include "resources/SoftKeyBarIds.h"
#include "support/ProgramFixture.h"

namespace ferrolind {
namespace {

constexpr std::uint32_t kTestDialog = 200;
constexpr std::uint32_t kEditId = 1000;
constexpr std::uint32_t kSmallId = 3;  // a control whose id is also an end code

// The Czech set plus one dialog with an edit field and a check box with a small id.
ResourceSet TestResources() {
  ResourceSet::Tables tables = CzechResources().AllTables();
  tables.dialogs[kTestDialog] = {
      u"Test",
      {0, 0, 176, 180},
      0,
      {
          {kEditId, std::u16string(platform::kClassEdit), u"", {4, 4, 172, 22}, platform::WS_TABSTOP},
          {kSmallId, std::u16string(platform::kClassButton), u"Box", {4, 30, 172, 46}, platform::WS_TABSTOP},
      },
  };
  return ResourceSet(std::move(tables));
}

// A dialog that takes over Back and forwards it to its edit field when asked to.
class EditingDialog : public PhoneDialog {
 public:
  EditingDialog(FailureReports reports, bool overrideBack)
      : PhoneDialog(kTestDialog, kBarAcceptClose, reports), overrideBack_(overrideBack) {}
  std::u16string typed;

 protected:
  platform::LResult OnInitDialog() override {
    if (!InitPhoneDialog()) return 0;
    if (overrideBack_) OverrideBackKey();
    return 1;
  }
  bool OnCommand(std::uint32_t id, std::uint32_t, platform::LParam) override {
    if (id == 1) typed = ItemAs<platform::Window>(kEditId)->Text();
    return false;
  }
  platform::LResult OnMessage(std::uint32_t message, platform::WParam wParam,
                              platform::LParam lParam) override {
    if (message == platform::WM_HOTKEY) return ForwardBackKey(wParam, lParam);
    return PhoneDialog::OnMessage(message, wParam, lParam);
  }

 private:
  bool overrideBack_;
};

class PhoneDialogTest : public testing_support::ProgramFixture {
 protected:
  PhoneDialogTest() : resources_(TestResources()) { SetActiveResources(&resources_); }
  ResourceSet resources_;
  // Made after the set, so the set in use before is back before this one goes.
  testing_support::ActiveResourcesGuard activeResources_;
};

TEST_F(PhoneDialogTest, SoftKeysEndWithTheirCommandIds) {
  struct Case {
    std::uint32_t key;
    int code;
  } cases[] = {{platform::VK_TSOFT1, 1}, {platform::VK_TSOFT2, 7}};
  for (const Case& c : cases) {
    EditingDialog dialog(FailureReports::None, false);
    input.Press(c.key);
    EXPECT_EQ(dialog.RunModal(platform::kNoWindow), c.code);
  }
}

TEST_F(PhoneDialogTest, EveryCommandFromOneToSevenEndsTheDialogButANotificationDoesNot) {
  for (int id = 1; id <= 7; ++id) {
    EditingDialog dialog(FailureReports::None, false);
    input.Then([&] {
      // A notification from the control whose id is 3 must not end it.
      desktop.SendMessage(dialog.Handle(), platform::WM_COMMAND, platform::MakeLong(kSmallId, 1));
      desktop.PostMessage(dialog.Handle(), platform::WM_COMMAND, static_cast<platform::WParam>(id));
    });
    EXPECT_EQ(dialog.RunModal(platform::kNoWindow), id);
  }
}

TEST_F(PhoneDialogTest, BackEndsADialogThatDoesNotTakeItOver) {
  EditingDialog dialog(FailureReports::None, false);
  input.Type(u"abc").Press(platform::VK_TBACK);
  EXPECT_EQ(dialog.RunModal(platform::kNoWindow), platform::IDCANCEL);
}

TEST_F(PhoneDialogTest, TakenOverBackDeletesTheCharacterBeforeTheCaret) {
  EditingDialog dialog(FailureReports::None, true);
  input.Type(u"abc")
      .Press(platform::VK_TBACK)
      .Press(platform::VK_TBACK)
      .Type(u"x")
      .Press(platform::VK_TSOFT1);
  EXPECT_EQ(dialog.RunModal(platform::kNoWindow), 1);
  EXPECT_EQ(dialog.typed, u"ax");
}

TEST_F(PhoneDialogTest, SetUpFailuresEndTheDialogAndAreReportedAsAsked) {
  struct Case {
    const char* name;
    bool failFullScreen;
    bool failBar;
    FailureReports reports;
    int code;
    const char* message;  // null: no message box
  } cases[] = {
      {"full screen, reported", true, false, FailureReports::All, 1, "Init dialog failed"},
      {"full screen, bar only", true, false, FailureReports::SoftKeyBarOnly, 1, nullptr},
      {"full screen, silent", true, false, FailureReports::None, 1, nullptr},
      {"bar, reported", false, true, FailureReports::All, 2, "Dialog failed"},
      {"bar, bar only", false, true, FailureReports::SoftKeyBarOnly, 2, "Dialog failed"},
      {"bar, silent", false, true, FailureReports::None, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SetFullScreenInitFailureForTesting(c.failFullScreen);
    platform::SetSoftKeyBarFailureForTesting(c.failBar);
    std::string screen;
    if (c.message) input.Then([&] { screen = ScreenText(); }).Press(platform::VK_TSOFT1);
    EditingDialog dialog(c.reports, false);
    EXPECT_EQ(dialog.RunModal(platform::kNoWindow), c.code);
    if (c.message) {
      EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
      EXPECT_NE(screen.find("== Debug =="), std::string::npos) << screen;
    }
    EXPECT_TRUE(input.Done());
  }
}

TEST_F(PhoneDialogTest, FillsTheWorkAreaOverItsOwner) {
  platform::Window owner;
  ASSERT_TRUE(owner.Create(platform::kNoWindow, u"Owner", u"", platform::WS_VISIBLE, platform::kWorkArea, 0));
  EditingDialog dialog(FailureReports::None, false);
  platform::Rect seen;
  input.Then([&] { seen = dialog.WindowRect(); }).Press(platform::VK_TSOFT2);
  EXPECT_EQ(dialog.RunModal(owner.Handle()), 7);
  EXPECT_EQ(seen, platform::kWorkArea);
}

}  // namespace
}  // namespace ferrolind
