#include "resources/MenuItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ResourceSets.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"

namespace ferrolind {
namespace {

using testing_resources::kCzech;
using testing_resources::kItalian;
using testing_resources::Translation;
using testing_resources::TranslationName;

// Every command a menu may send, by its name: a menu item whose id is missing here has no
// handler to reach.
// clang-format off
constexpr std::uint32_t kKnownCommands[] = {
    kCmdCloseMainWindow, kCmdShowAbout, kCmdCutSelection, kCmdPasteSelection, kCmdFindFiles,
    kCmdDeleteCurrentItem, kCmdPasteShortcuts, kCmdCopySelection, kCmdOpenItem,
    kCmdRenameItem, kCmdShowProperties, kCmdNewFile, kCmdNewFolder, kCmdSendItemIrBt,
    kCmdSendItemByMail, kCmdReceiveIr, kCmdClearSelection, kCmdToggleSelection,
    kCmdRefreshFolder, kCmdSortByName, kCmdSortByType, kCmdPageUp, kCmdPageDown,
    kCmdDeleteSelection, kCmdZipSelection, kCmdZipAndMail, kCmdUnzipHere, kCmdUnzipTo,
    kCmdAddFavorite, kCmdGoToFavorites, kCmdShowCheckBoxes, kCmdShowBoldSelection,
    kCmdOpenWith, kCmdRunCommand, kCmdCheckZipAssociation, kCmdGoToParent,
    kCmdSendSelectionIrBt, kCmdToggleStatusLine, kCmdShowFileTypes, kCmdRevealResult,
    kCmdNewSearch, kCmdBackToCriteria, kCmdOpenResult, kCmdRemoveApplication,
    kCmdAddApplication, kCmdCloseDialog, kCmdOpenWithInformation, kCmdRemoveFavorite,
    kCmdFavoriteUp, kCmdFavoriteDown, kCmdChangeApplication, kCmdChangeIcon, kCmdAddFileType,
    kCmdEditFileType, kCmdDeleteFileType, kCmdAnswerYes, kCmdAnswerYesToAll, kCmdAnswerNo,
    kCmdAnswerNoToAll,
};
// clang-format on

std::set<std::uint32_t> Commands(const platform::MenuItemTemplate& popup) {
  std::vector<std::uint32_t> ids = MenuCommandIds(platform::MenuTemplate{popup.items});
  return {ids.begin(), ids.end()};
}

// The commands under each popup. The main window greys items popup by popup, so a command
// in the wrong popup would never change state.
struct ExpectedPopup {
  std::uint32_t menu;
  std::size_t popup;
  std::set<std::uint32_t> commands;
};

const std::vector<ExpectedPopup>& PopupTable() {
  static const std::vector<ExpectedPopup> table = {
      {2, 0, {40011, 40043, 40044, 40064, 40014, 40015, 40012, 40008, 40027, 40013,
              40017, 40016, 40058, 40018, 40032, 40033, 40034, 40036, 40054, 40001}},
      {2,
       1,
       {40021, 40020, 40003, 40010, 40004, 40009, 40038, 40040, 40022, 40060, 40025, 40026, 40055, 40023,
        40024, 40041, 40042, 40007, 40002}},
      {121, 0, {40030, 40031, 40029, 40061}},
      {122, 0, {40047, 40046, 40049, 40048}},
      {123, 0, {40052, 40053, 40050, 40048}},
      {124, 0, {40062, 40063, 40048}},
      {125, 0, {40065, 40066, 40067}},
      {126, 0, {40068, 40069}},
      {126, 1, {40070, 40071}},
  };
  return table;
}

class Menus : public ::testing::TestWithParam<Translation> {
 protected:
  const ResourceSet& set() const { return GetParam().get(); }
  const platform::MenuTemplate& Main() const { return *set().Menu(kMenuMain); }
};

TEST_P(Menus, SetHoldsExactlyItsMenus) {
  std::vector<std::uint32_t> expected = {2, 121, 122, 123};
  if (GetParam().hasFileTypeEditor) expected.insert(expected.end(), {124, 125, 126});
  EXPECT_EQ(set().MenuIds(), expected);
}

TEST_P(Menus, EachPopupCarriesItsCommands) {
  for (const ExpectedPopup& expected : PopupTable()) {
    const platform::MenuTemplate* menu = set().Menu(expected.menu);
    if (!menu) continue;  // the set's own menu list is checked above
    SCOPED_TRACE(::testing::Message() << "menu " << expected.menu << " popup " << expected.popup);
    ASSERT_LT(expected.popup, menu->items.size());
    const platform::MenuItemTemplate& popup = menu->items[expected.popup];
    ASSERT_TRUE(popup.flags & platform::kMenuPopup);
    std::set<std::uint32_t> commands = expected.commands;
    if (expected.menu == kMenuMain && !GetParam().hasFileTypeEditor) {
      commands.erase(kCmdShowFileTypes);
    }
    EXPECT_EQ(Commands(popup), commands);
  }
}

TEST_P(Menus, EveryCommandIsNamedAndAppearsOncePerMenu) {
  for (std::uint32_t id : set().MenuIds()) {
    std::vector<std::uint32_t> commands = MenuCommandIds(*set().Menu(id));
    std::set<std::uint32_t> distinct(commands.begin(), commands.end());
    EXPECT_EQ(distinct.size(), commands.size()) << "menu " << id;
    for (std::uint32_t command : commands) {
      EXPECT_NE(std::find(std::begin(kKnownCommands), std::end(kKnownCommands), command),
                std::end(kKnownCommands))
          << "menu " << id << " command " << command;
    }
  }
}

TEST_P(Menus, MainMenuShowsTheKeysOfItsShortcuts) {
  struct Shortcut {
    std::uint32_t command;
    char16_t key;
  };
  // clang-format off
  const Shortcut shortcuts[] = {
      {40013, u'5'}, {40021, u'*'}, {40020, u'#'}, {40003, u'1'}, {40010, u'2'}, {40004, u'3'},
      {40009, u'4'}, {40040, u'8'}, {40022, u'6'}, {40025, u'7'}, {40026, u'9'}, {40055, u'0'},
  };
  // clang-format on
  for (std::uint32_t command : MenuCommandIds(Main())) {
    const std::u16string& text = FindMenuCommand(Main(), command)->text;
    auto it = std::find_if(std::begin(shortcuts), std::end(shortcuts),
                           [&](const Shortcut& s) { return s.command == command; });
    if (it == std::end(shortcuts)) {
      EXPECT_EQ(text.find(u'\t'), std::u16string::npos) << "command " << command;
    } else {
      EXPECT_EQ(text.substr(text.size() - 2), std::u16string({u'\t', it->key})) << "command " << command;
    }
  }
}

TEST_P(Menus, SelectItemStartsWithTheTextItIsRelabelledTo) {
  const platform::MenuItemTemplate* item = FindMenuCommand(Main(), kCmdToggleSelection);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text, *set().String(kStrMenuSelectItem));
}

TEST_P(Menus, ItemsHaveTextsAndStartEnabled) {
  for (std::uint32_t id : set().MenuIds()) {
    const platform::MenuTemplate& menu = *set().Menu(id);
    for (std::uint32_t command : MenuCommandIds(menu)) {
      const platform::MenuItemTemplate* item = FindMenuCommand(menu, command);
      EXPECT_FALSE(item->text.empty()) << "menu " << id << " command " << command;
      EXPECT_EQ(item->flags & (platform::kMenuGrayed | platform::kMenuChecked), 0u)
          << "menu " << id << " command " << command;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Translations, Menus, ::testing::Values(kCzech, kItalian), TranslationName);

TEST(ItalianMainMenu, LacksOnlyTheFileTypesEntry) {
  std::vector<std::uint32_t> cs = MenuCommandIds(*CzechResources().Menu(kMenuMain));
  std::vector<std::uint32_t> it = MenuCommandIds(*ItalianResources().Menu(kMenuMain));
  std::erase(cs, kCmdShowFileTypes);
  EXPECT_EQ(it, cs) << "the same commands in the same order";
  EXPECT_EQ(FindMenuCommand(*ItalianResources().Menu(kMenuMain), kCmdShowFileTypes), nullptr);
  EXPECT_NE(FindMenuCommand(*CzechResources().Menu(kMenuMain), kCmdShowFileTypes), nullptr);
}

TEST(MenuItems, FindSkipsSeparatorsAndLooksIntoPopups) {
  platform::MenuTemplate menu{{
      MenuPopup(u"a", {MenuSeparator(), MenuPopup(u"b", {MenuCommand(7, u"seven")})}),
      MenuCommand(9, u"nine"),
  }};
  ASSERT_NE(FindMenuCommand(menu, 7), nullptr);
  EXPECT_EQ(FindMenuCommand(menu, 7)->text, u"seven");
  EXPECT_EQ(FindMenuCommand(menu, 0), nullptr) << "separators and popups carry id 0";
  EXPECT_EQ(MenuCommandIds(menu), (std::vector<std::uint32_t>{7, 9}));
}

}  // namespace
}  // namespace ferrolind
