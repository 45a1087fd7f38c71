#include <gtest/gtest.h>

#include "MenuResources.h"
#include "platform/base/Keys.h"
#include "platform/controls/Menu.h"
#include "platform/controls/PopupMenu.h"
#include "support/PhoneFixture.h"

namespace platform {
namespace {

using testing_support::Logged;

class PopupMenuTest : public testing_support::PhoneFixture {
 protected:
  std::unique_ptr<Menu> bar = Menu::FromTemplate(TestMenu());
  Menu& file = *bar->SubmenuAt(0);
  Menu& edit = *bar->SubmenuAt(1);

  // The highlighted line of the innermost open menu, as the text screen shows it.
  static std::string Highlighted(const TextScreen& screen) {
    std::string found;
    for (const auto& line : screen.Lines())
      if (line.starts_with(u"|>")) found = ToUtf8(line);
    return found;
  }

  std::uint32_t Track(Menu& menu) { return TrackPopup(main.Handle(), menu, {0, kWorkArea.bottom}); }
};

TEST_F(PopupMenuTest, UpAndDownSkipSeparatorsAndGreyedItemsAndWrap) {
  TextScreen s0, s1, s2, s3, s4;
  // Items: [Otevřít ›] [---] [Vlastnosti 5] [(Šedá)] [Zavřít]
  input.Capture(&s0).Press(VK_DOWN).Capture(&s1).Press(VK_DOWN).Capture(&s2).Press(VK_DOWN).Capture(&s3);
  input.Press(VK_UP).Capture(&s4).Press(VK_TSOFT2);
  EXPECT_EQ(Track(file), 0u);
  EXPECT_TRUE(Highlighted(s0).starts_with("|>Otevřít")) << s0.ToUtf8();
  EXPECT_TRUE(Highlighted(s1).starts_with("|>Vlastnosti...")) << s1.ToUtf8();
  EXPECT_TRUE(Highlighted(s2).starts_with("|>Zavřít")) << s2.ToUtf8();
  EXPECT_TRUE(Highlighted(s3).starts_with("|>Otevřít")) << "wraps to the top\n" << s3.ToUtf8();
  EXPECT_TRUE(Highlighted(s4).starts_with("|>Zavřít")) << "wraps to the bottom\n" << s4.ToUtf8();
  EXPECT_TRUE(main.Only(WM_COMMAND).empty());
}

TEST_F(PopupMenuTest, TextFormShowsShortcutsGreyChecksAndSubmenus) {
  file.CheckItem(40001, true);
  TextScreen screen;
  input.Capture(&screen).Press(VK_TBACK);
  Track(file);
  const std::vector<std::u16string> expected{
      u"+-------------------+", u"|>Otevřít         » |", u"|-------------------|", u"| Vlastnosti... 5   |",
      u"| (Šedá)            |", u"| √ Zavřít          |", u"+-------------------+",
  };
  std::vector<std::u16string> menuLines;
  for (const auto& line : screen.Lines())
    if (line.starts_with(u"|") || line.starts_with(u"+")) menuLines.push_back(line);
  EXPECT_EQ(menuLines, expected) << screen.ToUtf8();
  // The menu belongs to the main window: its title stays.
  EXPECT_EQ(screen.Lines().front(), u"== Main window ==");
}

TEST_F(PopupMenuTest, ShortcutKeyChoosesItsItemAndPostsTheCommand) {
  input.Press(VK_0 + 5);
  EXPECT_EQ(Track(file), 40013u);
  input.Run();
  EXPECT_EQ(main.Only(WM_COMMAND), (std::vector<Logged>{{WM_COMMAND, 40013, 0}}));

  // Star and hash shortcuts work as digits do; a digit no item shows does nothing.
  input.Press(VK_0 + 9).Press(VK_TPOUND);
  EXPECT_EQ(Track(edit), 40020u);
}

TEST_F(PopupMenuTest, GreyedItemCannotBeChosenByAnyKey) {
  file.EnableItem(40013, false);
  TextScreen afterDigit, afterDown;
  input.Press(VK_0 + 5).Capture(&afterDigit).Press(VK_DOWN).Capture(&afterDown);
  // Back up to "Otevřít": soft key 1 opens its submenu, soft key 2 closes everything.
  input.Press(VK_UP).Press(VK_TSOFT1).Press(VK_TSOFT2);
  EXPECT_EQ(Track(file), 0u);
  EXPECT_TRUE(afterDigit.Contains(u"| (Vlastnosti...) 5")) << afterDigit.ToUtf8();
  EXPECT_TRUE(Highlighted(afterDigit).starts_with("|>Otevřít")) << afterDigit.ToUtf8();
  EXPECT_TRUE(Highlighted(afterDown).starts_with("|>Zavřít")) << afterDown.ToUtf8();
  input.Run();
  EXPECT_TRUE(main.Only(WM_COMMAND).empty());
}

TEST_F(PopupMenuTest, SubmenusOpenWithRightAndCloseWithLeftOrBack) {
  TextScreen sub, afterLeft, afterBack;
  input.Press(VK_RIGHT).Capture(&sub).Press(VK_LEFT).Capture(&afterLeft);
  input.Press(VK_RETURN).Press(VK_TBACK).Capture(&afterBack);
  input.Press(VK_RIGHT).Press(VK_DOWN).Press(VK_RETURN);
  EXPECT_EQ(Track(file), 40043u);
  EXPECT_TRUE(Highlighted(sub).starts_with("|>Otevřít ")) << sub.ToUtf8();
  EXPECT_TRUE(sub.Contains(u"| Otevřít s...")) << sub.ToUtf8();
  EXPECT_FALSE(afterLeft.Contains(u"Otevřít s...")) << afterLeft.ToUtf8();
  EXPECT_TRUE(afterLeft.Contains(u"Vlastnosti")) << "the first level stays open";
  EXPECT_FALSE(afterBack.Contains(u"Otevřít s...")) << afterBack.ToUtf8();
  EXPECT_TRUE(afterBack.Contains(u"Vlastnosti"));
  input.Run();
  EXPECT_EQ(main.Only(WM_COMMAND), (std::vector<Logged>{{WM_COMMAND, 40043, 0}}));
}

TEST_F(PopupMenuTest, BackOnTheFirstLevelAndSoftKeyTwoCancel) {
  input.Press(VK_TBACK);
  EXPECT_EQ(Track(file), 0u);
  input.Press(VK_RIGHT).Press(VK_TSOFT2);
  EXPECT_EQ(Track(file), 0u);
  EXPECT_EQ(desktop.TopLevelWindows().size(), 1u);
  // Left on the first level does not close it.
  input.Press(VK_LEFT).Press(VK_DOWN).Press(VK_TSOFT1);
  EXPECT_EQ(Track(file), 40013u);
}

TEST_F(PopupMenuTest, ChangesByIdReachSubmenusAndShow) {
  EXPECT_TRUE(bar->SetItemText(40021, u"Deselect položka\t*"));
  EXPECT_TRUE(bar->CheckItem(40042, false));
  EXPECT_TRUE(bar->EnableItem(40003, false));
  EXPECT_FALSE(bar->EnableItem(49999, false));
  EXPECT_EQ(edit.ItemText(40021), u"Deselect položka\t*");
  EXPECT_FALSE(edit.IsItemChecked(40042));
  EXPECT_FALSE(edit.IsItemEnabled(40003));
  EXPECT_TRUE(edit.IsItemEnabled(40010));

  TextScreen top, sub;
  input.Capture(&top).Press(VK_DOWN, 2).Press(VK_RIGHT).Capture(&sub).Press(VK_TSOFT2);
  Track(edit);
  EXPECT_TRUE(top.Contains(u"|>Deselect položka *")) << top.ToUtf8();
  EXPECT_TRUE(top.Contains(u"| Tučný výběr ")) << top.ToUtf8();
  EXPECT_FALSE(top.Contains(u"√")) << top.ToUtf8();
  EXPECT_TRUE(sub.Contains(u"| (Vyjmout výběr)")) << sub.ToUtf8();
  EXPECT_TRUE(Highlighted(sub).starts_with("|>Kopírovat výběr")) << sub.ToUtf8();
}

TEST_F(PopupMenuTest, MenuWithNothingToChooseOnlyCancels) {
  Menu menu;
  menu.AppendItem(1, u"Jedna", true);
  menu.AppendSeparator();
  input.Press(VK_DOWN).Press(VK_RETURN).Press(VK_TSOFT1).Press(VK_TBACK);
  EXPECT_EQ(Track(menu), 0u);
  EXPECT_TRUE(input.Done());
}

TEST_F(PopupMenuTest, MenuLiesOnTheScreenAboveItsAnchor) {
  Rect left, right;
  input.Then([&] { left = desktop.ScreenRect(desktop.TopLevelWindows().back()); }).Press(VK_TBACK);
  Track(file);
  input.Then([&] { right = desktop.ScreenRect(desktop.TopLevelWindows().back()); }).Press(VK_TBACK);
  TrackPopup(main.Handle(), edit, {kScreenWidth, kWorkArea.bottom}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN);
  EXPECT_EQ(left.left, 0);
  EXPECT_EQ(left.bottom, kWorkArea.bottom);
  EXPECT_EQ(right.right, kScreenWidth);
  EXPECT_EQ(right.bottom, kWorkArea.bottom);
  EXPECT_GE(right.top, kWorkArea.top);
}

// A submenu leaves the item it opened from readable: beside a narrow menu as before, and
// below the item when the menu is too wide for it to go beside.
TEST_F(PopupMenuTest, ASubmenuLeavesItsItemReadable) {
  MenuItemTemplate wide{0, u"Soubor", kMenuPopup, {}};
  wide.items = {
      {40090, u"Nejdelší položka této nabídky", 0, {}},
      {0, u"Nový soubor nebo složka", kMenuPopup, {{40091, u"Soubor", 0, {}}, {40092, u"Složka", 0, {}}}},
      {40093, u"Zavřít", 0, {}},
  };
  const auto wideBar = Menu::FromTemplate(MenuTemplate{{wide}});
  struct Case {
    const char* name;
    Menu& menu;
    int item;  // the submenu's item
  } cases[] = {{"a narrow menu", file, 0},
               {"a menu too wide for a submenu beside it", *wideBar->SubmenuAt(0), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rect parent, sub;
    input.Press(VK_DOWN, c.item).Press(VK_RIGHT).Then([&] {
      const auto windows = desktop.TopLevelWindows();
      parent = desktop.ScreenRect(windows[windows.size() - 2]);
      sub = desktop.ScreenRect(windows.back());
    });
    input.Press(VK_TSOFT2);
    Track(c.menu);
    input.Run();
    // The item's text: its row but the submenu arrow's column (10 pixels) at the right.
    const int rowTop = parent.top + 2 + c.item * PopupMenu::kItemHeight;
    const Rect text{parent.left, rowTop, parent.right - 10, rowTop + PopupMenu::kItemHeight};
    EXPECT_TRUE(sub.Intersect(text).IsEmpty())
        << "the submenu covers its item: submenu " << sub.left << "," << sub.top << " text " << text.left
        << "," << text.top << "-" << text.right;
    EXPECT_GE(sub.left, 0);
    EXPECT_LE(sub.right, kScreenWidth);
    EXPECT_LE(sub.bottom, kWorkArea.bottom);
  }
}

}  // namespace
}  // namespace platform
