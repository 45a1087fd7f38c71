#include <gtest/gtest.h>

#include "MenuResources.h"
#include "platform/base/Keys.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/SoftKeyBar.h"
#include "platform/controls/SoftKeyBarRecord.h"
#include "support/PhoneFixture.h"

namespace platform {
namespace {

using testing_support::Logged;

TEST(SoftKeyBarRecord, ParsesOnlyWholeRecords) {
  const auto two = SoftKeyBarRecord{2, {BarButton(3, 6, 0), BarButton(5, 7, 1)}}.Serialize();
  const auto one = SoftKeyBarRecord{2, {BarButton(7, 59)}}.Serialize();
  const auto none = SoftKeyBarRecord{2, {}}.Serialize();
  auto truncated = two;
  truncated.resize(two.size() - 2);
  auto countTooHigh = one;
  countTooHigh[2] = 2;  // says two buttons, holds one
  auto countTooLow = two;
  countTooLow[2] = 1;  // says one button, holds two
  auto threeButtons = SoftKeyBarRecord{2, {BarButton(1, 1), BarButton(2, 2), BarButton(3, 3)}}.Serialize();
  const std::vector<std::uint8_t> headerOnly{2, 0};
  const std::vector<std::uint8_t> oddLength{2, 0, 0, 0, 1};

  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int buttons;  // -1: refused
  } cases[] = {
      {"two buttons", two, 2},
      {"one button", one, 1},
      {"no button", none, 0},
      {"truncated", truncated, -1},
      {"count too high", countTooHigh, -1},
      {"count too low", countTooLow, -1},
      {"three buttons", threeButtons, -1},
      {"header only", headerOnly, -1},
      {"empty", {}, -1},
      {"odd length", oddLength, -1},
  };
  for (const auto& c : cases) {
    const auto record = SoftKeyBarRecord::Parse(c.bytes);
    if (c.buttons < 0) {
      EXPECT_FALSE(record) << c.name;
      continue;
    }
    ASSERT_TRUE(record) << c.name;
    EXPECT_EQ(record->menuId, 2) << c.name;
    EXPECT_EQ(static_cast<int>(record->buttons.size()), c.buttons) << c.name;
  }
  const auto parsed = SoftKeyBarRecord::Parse(two);
  ASSERT_TRUE(parsed);
  const auto& right = parsed->buttons[1];
  EXPECT_EQ(right.command, 5);
  EXPECT_EQ(right.captionId, 7);
  EXPECT_EQ(right.popupIndex, 1);
  EXPECT_EQ(right.style, 24);
  EXPECT_EQ(right.state, SoftKeyBarRecord::kStateEnabled);
  EXPECT_EQ(right.image, SoftKeyBarRecord::kNoImage);
}

class SoftKeyBarTest : public testing_support::PhoneFixture {
 protected:
  testing_support::TestResources resources = TestBarResources();
};

TEST_F(SoftKeyBarTest, CreationFailsForEveryFaultOfTheResources) {
  const struct {
    const char* name;
    std::function<void(testing_support::TestResources&)> spoil;
  } cases[] = {
      {"missing record", [](auto& r) { r.rcdata.erase(1); }},
      {"truncated record", [](auto& r) { r.rcdata[1].pop_back(); }},
      {"missing menu", [](auto& r) { r.menus.erase(2); }},
      {"missing caption string", [](auto& r) { r.strings.erase(7); }},
      {"popup index beyond the menu",
       [](auto& r) {
         r.rcdata[1] = SoftKeyBarRecord{2, {BarButton(3, 6, 0), BarButton(5, 7, 2)}}.Serialize();
       }},
  };
  for (const auto& c : cases) {
    auto spoilt = TestBarResources();
    c.spoil(spoilt);
    EXPECT_EQ(CreateSoftKeyBar(main.Handle(), 1, spoilt), kNoWindow) << c.name;
    EXPECT_EQ(desktop.SoftKeyBar(main.Handle()), kNoWindow) << c.name;
  }
  EXPECT_NE(CreateSoftKeyBar(main.Handle(), 1, resources), kNoWindow);
}

TEST_F(SoftKeyBarTest, FailureSeamMakesGoodRecordsFail) {
  SetSoftKeyBarFailureForTesting(true);
  EXPECT_EQ(CreateSoftKeyBar(main.Handle(), 2, resources), kNoWindow);
  SetSoftKeyBarFailureForTesting(false);
  EXPECT_NE(CreateSoftKeyBar(main.Handle(), 2, resources), kNoWindow);
}

TEST_F(SoftKeyBarTest, ShowsCaptionsOnTheLastScreenLine) {
  const Hwnd bar = CreateSoftKeyBar(main.Handle(), 1, resources);
  ASSERT_NE(bar, kNoWindow);
  EXPECT_EQ(desktop.SoftKeyBar(main.Handle()), bar);
  EXPECT_TRUE(ScreenText().ends_with("[Soubor]   [Editovat]\n")) << ScreenText();

  SoftKeyBar::FromHandle(bar)->SetButtonText(5, u"Nabídka");
  SoftKeyBar::FromHandle(bar)->EnableButton(3, false);
  EXPECT_TRUE(ScreenText().ends_with("[(Soubor)]   [Nabídka]\n")) << ScreenText();

  CreateSoftKeyBar(main.Handle(), 3, resources);
  EXPECT_TRUE(ScreenText().ends_with("[Zavřít]   []\n")) << ScreenText();
}

TEST_F(SoftKeyBarTest, PlainButtonsPostTheirCommandsToTheParent) {
  const Hwnd bar = CreateSoftKeyBar(main.Handle(), 2, resources);
  input.Press(VK_TSOFT2).Press(VK_TSOFT1);
  input.Run();
  const std::vector<Logged> expected{{WM_COMMAND, 7, 0}, {WM_COMMAND, 1, 0}};
  EXPECT_EQ(main.Only(WM_COMMAND), expected);

  // A disabled button does nothing, and neither does a key without a button.
  SoftKeyBar::FromHandle(bar)->EnableButton(1, false);
  CreateSoftKeyBar(main.Handle(), 3, resources);
  main.log.clear();
  input.Press(VK_TSOFT2);
  input.Run();
  EXPECT_TRUE(main.Only(WM_COMMAND).empty());
}

TEST_F(SoftKeyBarTest, PopupCommandsArePostedToTheParent) {
  const Hwnd bar = CreateSoftKeyBar(main.Handle(), 1, resources);
  TextScreen open;
  // Right soft key: the edit popup; down twice to the submenu, right, then choose its
  // second item with soft key 1.
  input.Press(VK_TSOFT2).Press(VK_DOWN, 2).Press(VK_RIGHT).Press(VK_DOWN).Capture(&open).Press(VK_TSOFT1);
  input.Run();
  EXPECT_TRUE(open.Contains(u">Kopírovat výběr 2")) << open.ToUtf8();
  const std::vector<Logged> expected{{WM_COMMAND, 40010, 0}};
  EXPECT_EQ(main.Only(WM_COMMAND), expected);
  EXPECT_EQ(desktop.TopLevelWindows().size(), 1u) << "menus closed";
  EXPECT_EQ(desktop.Focus(), main.Handle());

  // The program reaches a popup through the button's command id and changes it.
  Menu* file = SoftKeyBar::FromHandle(bar)->ButtonPopup(3);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->EnableItem(40011, false));  // inside the "Otevřít" submenu
  EXPECT_FALSE(file->IsItemEnabled(40011));
  EXPECT_EQ(SoftKeyBar::FromHandle(bar)->ButtonPopup(4), nullptr);
}

TEST_F(SoftKeyBarTest, BackWithoutOverrideCancelsTheTopWindow) {
  const Hwnd bar = CreateSoftKeyBar(main.Handle(), 2, resources);
  input.Press(VK_TBACK);
  input.Run();
  EXPECT_EQ(main.Only(WM_COMMAND), (std::vector<Logged>{{WM_COMMAND, IDCANCEL, 0}}));
  EXPECT_TRUE(main.Only(WM_HOTKEY).empty());
  EXPECT_FALSE(SoftKeyBar::FromHandle(bar)->BackKeyOverridden());
}

TEST_F(SoftKeyBarTest, OverriddenBackNotifiesTheParentInstead) {
  const Hwnd bar = CreateSoftKeyBar(main.Handle(), 2, resources);
  SoftKeyBar::FromHandle(bar)->OverrideBackKey(true);
  input.Press(VK_TBACK);
  input.Run();
  EXPECT_EQ(main.log,
            (std::vector<Logged>{{WM_HOTKEY, static_cast<std::intptr_t>(MakeLong(0, VK_TBACK)), 0}}));

  // Overridden without notification, Back does nothing at all.
  main.log.clear();
  SoftKeyBar::FromHandle(bar)->OverrideBackKey(false);
  input.Press(VK_TBACK);
  input.Run();
  EXPECT_TRUE(main.log.empty());

  // The override message of the shell: no default action and notify, then undone.
  desktop.SendMessage(
      bar, SHCMBM_OVERRIDEKEY, VK_TBACK,
      static_cast<LParam>(MakeLong(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY)));
  input.Press(VK_TBACK);
  input.Run();
  EXPECT_EQ(main.Only(WM_HOTKEY).size(), 1u);
  desktop.SendMessage(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, static_cast<LParam>(MakeLong(SHMBOF_NODEFAULT, 0)));
  input.Press(VK_TBACK);
  input.Run();
  EXPECT_EQ(main.Only(WM_HOTKEY).size(), 1u);
  EXPECT_EQ(main.Only(WM_COMMAND), (std::vector<Logged>{{WM_COMMAND, IDCANCEL, 0}}));
}

TEST_F(SoftKeyBarTest, CaptionCanBeChangedFromAnotherThread) {
  const Hwnd bar = CreateSoftKeyBar(main.Handle(), 3, resources);
  std::thread worker([&] {
    std::u16string done = u"Hotovo";
    desktop.SendMessage(bar, SKBM_SETBUTTONTEXT, 7, reinterpret_cast<LParam>(done.c_str()));
  });
  // The send is answered by the UI thread's loop.
  while (SoftKeyBar::FromHandle(bar)->ButtonText(7) != u"Hotovo") desktop.PumpUntilIdle();
  worker.join();
  EXPECT_TRUE(ScreenText().ends_with("[Hotovo]   []\n"));
}

}  // namespace
}  // namespace platform
