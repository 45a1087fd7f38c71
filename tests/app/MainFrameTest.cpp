#include "app/MainFrame.h"

#include <gtest/gtest.h>

#include "model/RegistryKey.h"
#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "platform/graphics/FontCache.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/MenuItems.h"
#include "resources/StringIds.h"
#include "resources/it/ItalianResources.h"
#include "support/MainFrameFixture.h"

namespace ferrolind {
namespace {

using platform::TreeItem;

class MainFrameTest : public testing_support::MainFrameFixture {
 protected:
  TreeItem AddItem(std::u16string text, ItemKind kind, TreeItem parent = platform::TVI_ROOT) {
    platform::TreeInsert insert;
    insert.parent = parent;
    insert.text = std::move(text);
    insert.param = static_cast<std::uint32_t>(kind);
    return Tree().InsertItem(insert);
  }

  std::uint32_t StoredDword(std::u16string_view name) {
    RegistryKey key;
    key.Open(platform::kCurrentUser, kSettingsKey);
    return key.QueryDword(name, kNoWriteBack);
  }
};

TEST_F(MainFrameTest, ShowsHeaderTreeInformationLineAndTheMainSoftKeys) {
  Create();
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("== Ferrolind =="), std::string::npos) << screen;
  EXPECT_NE(screen.find("Stav: 0 | 0 | 0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("| 0 | R- H- S- ROM-"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[Soubor]   [Editovat]"), std::string::npos) << screen;
  const platform::Rect tree = Tree().WindowRect();
  EXPECT_EQ(tree, (platform::Rect{0, 20, platform::kWorkArea.Width(), platform::kWorkArea.Height() - 20}));
  EXPECT_EQ(desktop.Focus(), Tree().Handle());
}

// The header caption measured with the phone's font at its label's size, in each
// translation: a wider caption is cut off at the label's edge.
TEST_F(MainFrameTest, HeaderCaptionFitsItsLabelInEveryTranslation) {
  for (const bool italian : {false, true}) {
    SCOPED_TRACE(italian ? "Italian" : "Czech");
    SetActiveResources(italian ? &ItalianResources() : &CzechResources());
    Create();
    const std::u16string caption = LoadString(kStrSelectionCaption);
    const MainFrameLabel* label = nullptr;
    for (platform::Hwnd child : frame->Children()) {
      const auto* candidate = desktop.FindAs<MainFrameLabel>(child);
      if (candidate != nullptr && candidate->Text() == caption) label = candidate;
    }
    ASSERT_NE(label, nullptr) << "no header label shows string " << kStrSelectionCaption;
    const int width = platform::FontCache::TextWidth(caption, label->Font());
    ASSERT_GT(width, 0) << "font " << platform::FontCache::FontFile(label->Font().bold) << " does not open";
    EXPECT_LE(width, label->ClientRect().Width())
        << "string " << kStrSelectionCaption << " \"" << platform::ToUtf8(caption) << "\" is " << width
        << " px wide at " << label->Font().pointSize << " points";
    frame.reset();
  }
}

TEST_F(MainFrameTest, WithoutASoftKeyBarTheWindowIsNotCreated) {
  platform::SetSoftKeyBarFailureForTesting(true);
  MainFrame frame;
  EXPECT_FALSE(frame.CreateMainWindow());
  EXPECT_TRUE(desktop.TopLevelWindows().empty());
}

// The rules of the menu state, for each kind of focused item.
TEST_F(MainFrameTest, MenuStateFollowsTheFocusedItem) {
  Create();
  const TreeItem folder = AddItem(u"Docs", ItemKind::Folder);
  const TreeItem text = AddItem(u"a.txt", ItemKind::File);
  const TreeItem zip = AddItem(u"b.ZIP", ItemKind::File);
  const TreeItem zipFolder = AddItem(u"c.zip", ItemKind::Folder);

  struct Case {
    const char* name;
    TreeItem focus;
    bool fileCommands;  // 40011, 40043, 40016, 40017
    bool itemCommands;  // 40008, 40038, 40021
    bool zipCommands;   // 40034, 40036
  } cases[] = {
      {"folder", folder, false, true, false},
      {"file", text, true, true, false},
      {"zip file", zip, true, true, true},
      {"folder named .zip", zipFolder, false, true, true},
      {"nothing", platform::kNoTreeItem, false, false, false},  // last: empties the tree
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.focus == platform::kNoTreeItem) {
      Tree().DeleteAllItems();
    } else {
      Tree().SelectItem(c.focus);
    }
    frame->UpdateMenuState();
    platform::Menu& file = *frame->FilePopup();
    platform::Menu& edit = *frame->EditPopup();
    for (std::uint32_t id : {kCmdOpenItem, kCmdOpenWith, kCmdSendItemIrBt, kCmdSendItemByMail})
      EXPECT_EQ(file.IsItemEnabled(id), c.fileCommands) << id;
    EXPECT_EQ(file.IsItemEnabled(kCmdDeleteCurrentItem), c.itemCommands);
    EXPECT_EQ(edit.IsItemEnabled(kCmdAddFavorite), c.itemCommands);
    EXPECT_EQ(edit.IsItemEnabled(kCmdToggleSelection), c.itemCommands);
    EXPECT_EQ(file.IsItemEnabled(kCmdUnzipHere), c.zipCommands);
    EXPECT_EQ(file.IsItemEnabled(kCmdUnzipTo), c.zipCommands);
    // The selection is empty throughout.
    for (std::uint32_t id : {kCmdDeleteSelection, kCmdZipSelection, kCmdZipAndMail})
      EXPECT_FALSE(file.IsItemEnabled(id)) << id;
    for (std::uint32_t id :
         {kCmdCutSelection, kCmdCopySelection, kCmdClearSelection, kCmdPasteSelection, kCmdPasteShortcuts})
      EXPECT_FALSE(edit.IsItemEnabled(id)) << id;
  }
}

TEST_F(MainFrameTest, SelectItemTextFollowsTheFocusedItemsMark) {
  Create();
  const TreeItem item = AddItem(u"a.txt", ItemKind::File);
  Tree().SelectItem(item);
  frame->UpdateMenuState();
  EXPECT_EQ(frame->EditPopup()->ItemText(kCmdToggleSelection), LoadString(kStrMenuSelectItem));
  Tree().SetItemState(item, platform::TVIS_BOLD, platform::TVIS_BOLD);
  frame->UpdateMenuState();
  EXPECT_EQ(frame->EditPopup()->ItemText(kCmdToggleSelection), LoadString(kStrMenuDeselectItem));
  // Switching to check boxes turns the visible bold mark into a ticked box; an empty box
  // is no mark.
  Command(kCmdShowCheckBoxes);
  EXPECT_EQ(frame->EditPopup()->ItemText(kCmdToggleSelection), LoadString(kStrMenuDeselectItem));
  Tree().SetItemState(item, platform::IndexToStateImageMask(1), platform::TVIS_STATEIMAGEMASK);
  frame->UpdateMenuState();
  EXPECT_EQ(frame->EditPopup()->ItemText(kCmdToggleSelection), LoadString(kStrMenuSelectItem));
}

TEST_F(MainFrameTest, ANonEmptySelectionEnablesItsCommands) {
  Create();
  platform::Menu& file = *frame->FilePopup();
  platform::Menu& edit = *frame->EditPopup();
  frame->Selection().Append({u"\\a.txt", platform::kNoTreeItem, ItemKind::File, 1});
  frame->UpdateMenuState();
  for (std::uint32_t id : {kCmdDeleteSelection, kCmdZipSelection, kCmdZipAndMail})
    EXPECT_TRUE(file.IsItemEnabled(id)) << id;
  for (std::uint32_t id : {kCmdCutSelection, kCmdCopySelection, kCmdClearSelection})
    EXPECT_TRUE(edit.IsItemEnabled(id)) << id;
  // The clipboard mode alone decides the two pastes.
  EXPECT_FALSE(edit.IsItemEnabled(kCmdPasteSelection));
  EXPECT_FALSE(edit.IsItemEnabled(kCmdPasteShortcuts));
  // With a selection, 1 and 2 are the main window's keys.
  input.Press(platform::VK_0 + 1);
  input.Run();
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::Cut);
}

TEST_F(MainFrameTest, CutAndCopyDecideWhichPasteIsOffered) {
  Create();
  platform::Menu& edit = *frame->EditPopup();
  frame->Selection().Append({u"\\a.txt", platform::kNoTreeItem, ItemKind::File, 1});
  Command(kCmdCutSelection);
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::Cut);
  EXPECT_TRUE(edit.IsItemEnabled(kCmdPasteSelection));
  EXPECT_FALSE(edit.IsItemEnabled(kCmdPasteShortcuts));
  Command(kCmdCopySelection);
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::Copy);
  EXPECT_TRUE(edit.IsItemEnabled(kCmdPasteSelection));
  EXPECT_TRUE(edit.IsItemEnabled(kCmdPasteShortcuts));
}

// A key the main window does not take goes on to the tree, whose first-letter search
// then moves the focus: the visible proof that the key was not consumed.
TEST_F(MainFrameTest, ShortcutsWhoseConditionFailsGoToTheTree) {
  Create();
  const TreeItem first = AddItem(u"a.txt", ItemKind::File);
  const TreeItem one = AddItem(u"1st.txt", ItemKind::File);
  const TreeItem three = AddItem(u"3d.txt", ItemKind::File);
  const TreeItem four = AddItem(u"4k.txt", ItemKind::File);
  Tree().SelectItem(first);

  struct Case {
    std::uint32_t vk;
    TreeItem focusAfter;
  } cases[] = {
      {platform::VK_0 + 1, one},    // empty selection: no cut
      {platform::VK_0 + 3, three},  // clipboard mode None: no paste
      {platform::VK_0 + 4, four},   // not Copy: no shortcuts
  };
  for (const Case& c : cases) {
    input.Press(c.vk);
    input.Run();
    EXPECT_EQ(Tree().Selection(), c.focusAfter) << c.vk;
    EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::None);
  }
  // In Cut mode 3 is the main window's, and 4 still is not.
  frame->Selection().Append({u"\\a.txt", first, ItemKind::File, 1});
  Command(kCmdCutSelection);
  Tree().SelectItem(first);
  input.Press(platform::VK_0 + 3);
  // The entry exists only in the tree: the paste reports the missing file.
  input.Press(platform::VK_RETURN);
  input.Run();
  EXPECT_EQ(Tree().Selection(), first);
  input.Press(platform::VK_0 + 4);
  input.Run();
  EXPECT_EQ(Tree().Selection(), four);
}

// The menus and the keys read one rule per command: in every state a shortcut is taken
// exactly when its menu item is enabled, and an empty selection never has a clipboard
// mode, whether the command comes from a key or from WM_COMMAND.
TEST_F(MainFrameTest, EachShortcutIsTakenExactlyWhenItsMenuItemIsEnabled) {
  Create();
  const TreeItem first = AddItem(u"a.txt", ItemKind::File);
  const TreeItem one = AddItem(u"1st.txt", ItemKind::File);
  const TreeItem two = AddItem(u"2nd.txt", ItemKind::File);
  const TreeItem four = AddItem(u"4k.txt", ItemKind::File);

  struct State {
    const char* name;
    bool selected;
    ClipboardMode mode;
  } states[] = {
      {"empty selection", false, ClipboardMode::None},
      {"selection, no mode", true, ClipboardMode::None},
      {"selection, copy", true, ClipboardMode::Copy},
      {"selection, cut", true, ClipboardMode::Cut},
  };
  struct Shortcut {
    int digit;
    std::uint32_t command;
    TreeItem searched;  // where the tree's first-letter search goes with the key
  } shortcuts[] = {{1, kCmdCutSelection, one}, {2, kCmdCopySelection, two}, {4, kCmdPasteShortcuts, four}};
  for (const State& state : states) {
    for (const Shortcut& shortcut : shortcuts) {
      SCOPED_TRACE(::testing::Message() << state.name << ", key " << shortcut.digit);
      frame->Selection().Clear();
      if (state.selected) frame->Selection().Append({u"\\a.txt", first, ItemKind::File, 1});
      frame->Selection().SetMode(state.mode);
      Tree().SelectItem(first);
      frame->UpdateMenuState();
      const bool enabled = frame->EditPopup()->IsItemEnabled(shortcut.command);
      input.Press(platform::VK_0 + static_cast<std::uint32_t>(shortcut.digit));
      input.Run();
      // A key left to the tree moves the focus to the item starting with that digit.
      const bool taken = Tree().Selection() != shortcut.searched;
      EXPECT_EQ(taken, enabled);
      if (!state.selected) {
        EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::None);
      }
    }
  }
  frame->Selection().Clear();
  for (std::uint32_t command : {kCmdCutSelection, kCmdCopySelection}) {
    Command(command);
    EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::None) << command;
  }
}

TEST_F(MainFrameTest, EnterOpensFilesAndLeavesFoldersToTheTree) {
  Create();
  const TreeItem folder = AddItem(u"Docs", ItemKind::Folder);
  AddItem(u"inner.txt", ItemKind::File, folder);
  Tree().SelectItem(folder);
  input.Press(platform::VK_RETURN);
  input.Run();
  EXPECT_TRUE(Tree().IsExpanded(folder));  // the tree toggled it
}

TEST_F(MainFrameTest, ViewCommandsMoveTheirCheckMarksAndAreSavedAtTheEnd) {
  Create();
  platform::Menu& edit = *frame->EditPopup();
  EXPECT_TRUE(edit.IsItemChecked(kCmdSortByName));
  EXPECT_TRUE(edit.IsItemChecked(kCmdShowBoldSelection));
  EXPECT_FALSE(edit.IsItemChecked(kCmdToggleStatusLine));

  Command(kCmdSortByType);
  Command(kCmdShowCheckBoxes);
  EXPECT_FALSE(edit.IsItemChecked(kCmdSortByName));
  EXPECT_TRUE(edit.IsItemChecked(kCmdSortByType));
  EXPECT_TRUE(edit.IsItemChecked(kCmdShowCheckBoxes));
  EXPECT_FALSE(edit.IsItemChecked(kCmdShowBoldSelection));
  EXPECT_TRUE(Tree().HasCheckBoxes());
  // Changes stay in memory during the run.
  EXPECT_EQ(StoredDword(u"SortMode"), 0u);

  Command(kCmdCloseMainWindow);
  EXPECT_EQ(desktop.RunMessageLoop(), 0);
  frame.reset();
  EXPECT_EQ(StoredDword(u"SortMode"), 1u);
  EXPECT_EQ(StoredDword(u"ShowBold"), 0u);
  EXPECT_EQ(StoredDword(u"HideStatus"), 0u);
}

TEST_F(MainFrameTest, HidingTheInformationLineMakesTheTreeTwentyPixelsTaller) {
  Create();
  const int before = Tree().WindowRect().Height();
  Command(kCmdToggleStatusLine);
  EXPECT_EQ(Tree().WindowRect().Height(), before + 20);
  EXPECT_TRUE(frame->EditPopup()->IsItemChecked(kCmdToggleStatusLine));
  EXPECT_EQ(ScreenText().find("R- H- S- ROM-"), std::string::npos);
  Command(kCmdToggleStatusLine);
  EXPECT_EQ(Tree().WindowRect().Height(), before);
  EXPECT_NE(ScreenText().find("R- H- S- ROM-"), std::string::npos);
}

TEST_F(MainFrameTest, CloseFromTheMenuEndsTheLoopWithZero) {
  Create();
  // "Zavřít" is the last item of the file menu: up from the first wraps to it.
  input.Press(platform::VK_TSOFT1).Press(platform::VK_UP).Press(platform::VK_RETURN);
  EXPECT_EQ(desktop.RunMessageLoop(), 0);
}

TEST_F(MainFrameTest, ClosingTheWindowFromOutsideEndsLikeTheMenu) {
  Create();
  Command(kCmdSortByType);
  desktop.PostMessage(frame->Handle(), platform::WM_CLOSE);
  EXPECT_EQ(desktop.RunMessageLoop(), 0);
  frame.reset();
  EXPECT_EQ(StoredDword(u"SortMode"), 1u);
}

TEST_F(MainFrameTest, AboutShowsTheCreditAndItsSoftKeyClosesIt) {
  Create();
  std::string about;
  input.Press(platform::VK_TSOFT2)
      .Press(platform::VK_UP)
      .Press(platform::VK_RETURN)
      .Then([&] { about = ScreenText(); })
      .Press(platform::VK_TSOFT1)
      .Then([&] { desktop.PostMessage(frame->Handle(), platform::WM_COMMAND, kCmdCloseMainWindow); });
  EXPECT_EQ(desktop.RunMessageLoop(), 0);
  EXPECT_NE(about.find("správce souborů"), std::string::npos) << about;
  EXPECT_NE(about.find("[Ano]"), std::string::npos) << about;
}

TEST_F(MainFrameTest, AboutReportsOnlyTheSoftKeyBarFailure) {
  Create();
  std::string report;
  platform::SetSoftKeyBarFailureForTesting(true);
  input.Then([&] { report = ScreenText(); }).Press(platform::VK_TSOFT1);
  desktop.SendMessage(frame->Handle(), platform::WM_COMMAND, kCmdShowAbout);
  EXPECT_NE(report.find("Dialog failed"), std::string::npos) << report;
  EXPECT_NE(report.find("Debug"), std::string::npos) << report;

  platform::SetSoftKeyBarFailureForTesting(false);
  platform::SetFullScreenInitFailureForTesting(true);
  std::string after;
  input.Then([&] { after = ScreenText(); });
  desktop.SendMessage(frame->Handle(), platform::WM_COMMAND, kCmdShowAbout);
  input.Run();
  EXPECT_EQ(after.find("Init dialog failed"), std::string::npos) << after;
}

// The longer mail text replaces the menu's own only when the translation marks that it
// has one and the phone is newer than 4.2.
TEST_F(MainFrameTest, MailCommandTextDependsOnTheTranslationAndTheSystemVersion) {
  struct Case {
    bool italian;
    platform::SystemVersion version;
    bool longText;
  } cases[] = {
      {false, {5, 2}, true},  {false, {4, 3}, true}, {false, {4, 2}, false},
      {false, {3, 9}, false}, {true, {5, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.italian << " " << c.version.major << "." << c.version.minor);
    SetActiveResources(c.italian ? &ItalianResources() : &CzechResources());
    platform::SetSystemVersion(c.version);
    Create();
    const std::u16string original =
        FindMenuCommand(*ActiveResources().Menu(kMenuMain), kCmdSendItemByMail)->text;
    EXPECT_EQ(frame->FilePopup()->ItemText(kCmdSendItemByMail),
              c.longText ? LoadString(kStrSendByMailOrMms) : original);
    frame.reset();
  }
}

}  // namespace
}  // namespace ferrolind
