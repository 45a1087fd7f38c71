#include "explorer/ExplorerTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "model/RegistryKey.h"
#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "support/CollationCases.h"
#include "support/MainFrameFixture.h"

namespace ferrolind {
namespace {

using platform::TreeItem;

class ExplorerTreeTest : public testing_support::MainFrameFixture {};

using Texts = std::vector<std::u16string>;

TEST_F(ExplorerTreeTest, TopLevelIsTheRootFolderInTheChosenOrder) {
  Folder("beta");
  File("alpha.txt");
  File("gamma.txt");
  Create();
  EXPECT_EQ(Children(), (Texts{u"alpha.txt", u"beta", u"gamma.txt"}));
  Command(kCmdSortByType);
  EXPECT_EQ(Children(), (Texts{u"beta", u"alpha.txt", u"gamma.txt"}));
  EXPECT_EQ(frame->CurrentSettings().sortMode, 1);
  Command(kCmdSortByName);
  EXPECT_EQ(Children(), (Texts{u"alpha.txt", u"beta", u"gamma.txt"}));
}

TEST_F(ExplorerTreeTest, SortByTypeAlsoOrdersExpandedFoldersAndNewlyReadOnes) {
  File("Docs/b.txt");
  Folder("Docs/Zed");
  File("Docs/a.txt");
  File("Other/y.txt");
  Folder("Other/X");
  Create();
  Expand(Find(u"Docs"));
  Command(kCmdSortByType);
  EXPECT_EQ(Children(Find(u"Docs")), (Texts{u"Zed", u"a.txt", u"b.txt"}));
  Expand(Find(u"Other"));
  EXPECT_EQ(Children(Find(u"Other")), (Texts{u"X", u"y.txt"}));
}

// Every other name is a folder, so that sorting by type splits the order in two.
TEST_F(ExplorerTreeTest, FoldersListInTheDeviceLanguageOrderByNameAndByType) {
  for (const auto& c : testing_support::CollationCases()) {
    SCOPED_TRACE(c.language);
    testing_support::LanguageScope language(c.language);
    std::filesystem::remove_all(device.Root() / c.language);
    Texts folders, files;
    for (std::size_t i = 0; i < c.ordered.size(); ++i) {
      const std::string path = std::string(c.language) + "/" + platform::ToUtf8(c.ordered[i]);
      if (i % 2 == 0) {
        Folder(path);
        folders.push_back(c.ordered[i]);
      } else {
        File(path);
        files.push_back(c.ordered[i]);
      }
    }
    Create();
    const TreeItem folder = Find(platform::FromUtf8(c.language));
    ASSERT_NE(folder, platform::kNoTreeItem);
    Expand(folder);
    EXPECT_EQ(Children(folder), c.ordered);
    Command(kCmdSortByType);
    Texts byType = folders;
    byType.insert(byType.end(), files.begin(), files.end());
    EXPECT_EQ(Children(folder), byType);
    Command(kCmdSortByName);
    EXPECT_EQ(Children(folder), c.ordered);
    frame.reset();
  }
}

TEST_F(ExplorerTreeTest, AStorageCardTakesItsPlaceInTheDeviceLanguageOrder) {
  constexpr std::uint32_t kMediaInserted = 0x20;
  const struct {
    const char* language;
    Texts expected;
  } cases[] = {
      {"cs", {u"cesta", u"Čtečka", u"hora", u"chata"}},
      {"it", {u"cesta", u"chata", u"Čtečka", u"hora"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    testing_support::LanguageScope language(c.language);
    for (const char* name : {"cesta", "chata", "hora"}) Folder(name);
    Create();
    Explorer().OnStorageChange(kMediaInserted, u"\\Čtečka");
    Texts shown;
    for (const std::u16string& name : Children())
      if (std::find(c.expected.begin(), c.expected.end(), name) != c.expected.end()) shown.push_back(name);
    EXPECT_EQ(shown, c.expected);
    frame.reset();
  }
}

TEST_F(ExplorerTreeTest, ItemsKnowTheirKindPathAndExpandButton) {
  File("Docs/Sub/deep.txt");
  Folder("Empty");
  File("Docs/a.txt");
  Create();
  const TreeItem docs = Find(u"Docs");
  const TreeItem empty = Find(u"Empty");
  EXPECT_EQ(Tree().ItemParam(docs), 1u);
  EXPECT_TRUE(Tree().ItemChildrenFlag(docs));
  EXPECT_FALSE(Tree().ItemChildrenFlag(empty));
  Expand(docs);
  const TreeItem a = Find(u"a.txt", docs);
  EXPECT_EQ(Tree().ItemParam(a), 2u);
  EXPECT_EQ(Explorer().GetItemPath(a), u"\\Docs\\a.txt");
  EXPECT_EQ(Explorer().GetItemPath(docs), u"\\Docs");
  EXPECT_EQ(Explorer().GetItemPath(platform::kNoTreeItem), u"");
  EXPECT_TRUE(Explorer().IsExpanded(docs));
  EXPECT_FALSE(Explorer().IsExpanded(Find(u"Sub", docs)));
  // Depth first: Docs, a.txt, Sub (its children flag is set but nothing is loaded), Empty.
  EXPECT_EQ(Explorer().NextItemPreorder(docs), a);
  EXPECT_EQ(Explorer().NextItemPreorder(a), Find(u"Sub", docs));
  EXPECT_EQ(Explorer().NextItemPreorder(Find(u"Sub", docs)), empty);
  EXPECT_EQ(Explorer().NextItemPreorder(empty), platform::kNoTreeItem);
}

TEST_F(ExplorerTreeTest, ExpandingAgainReadsTheFolderAgain) {
  File("Docs/a.txt");
  Create();
  const TreeItem docs = Find(u"Docs");
  Expand(docs);
  EXPECT_EQ(Children(docs), (Texts{u"a.txt"}));
  File("Docs/b.txt");
  Tree().Expand(docs, platform::TVE_COLLAPSE);
  EXPECT_EQ(Children(docs), (Texts{u"a.txt"}));  // collapsing keeps the children
  Expand(docs);
  EXPECT_EQ(Children(docs), (Texts{u"a.txt", u"b.txt"}));
}

TEST_F(ExplorerTreeTest, RefreshGivesAnEmptyFolderItsButtonOnceItHasEntries) {
  Folder("Empty");
  File("z.txt");
  Create();
  EXPECT_FALSE(Tree().ItemChildrenFlag(Find(u"Empty")));
  File("Empty/new.txt");
  File("later.txt");
  Tree().SelectItem(Find(u"z.txt"));
  input.Press(platform::VK_0 + 6);  // refresh: a top-level item's folder is the root
  input.Run();
  EXPECT_TRUE(Tree().ItemChildrenFlag(Find(u"Empty")));
  EXPECT_EQ(Children(), (Texts{u"Empty", u"later.txt", u"z.txt"}));
  EXPECT_EQ(Tree().Selection(), Tree().FirstVisible());
}

TEST_F(ExplorerTreeTest, ShortcutsCarryTheOverlayInAnyCase) {
  File("a.LNK");
  File("b.lnk");
  File("c.txt");
  Create();
  for (auto [name, overlay] : {std::pair{u"a.LNK", true}, {u"b.lnk", true}, {u"c.txt", false}})
    EXPECT_EQ(Tree().ItemState(Find(name), platform::TVIS_OVERLAYMASK) == platform::IndexToOverlayMask(2),
              overlay);
}

// Within a selected folder everything shows marked; a sibling whose name merely starts
// the same way does not.
TEST_F(ExplorerTreeTest, ChildrenOfASelectedFolderShowMarked) {
  File("Data/in.txt");
  File("Data2/out.txt");
  File("Else/picked.txt");
  File("Else/other.txt");
  Create();
  frame->Selection().Append({u"\\Data", platform::kNoTreeItem, ItemKind::Folder});
  frame->Selection().Append({u"\\Else\\picked.txt", platform::kNoTreeItem, ItemKind::File});
  // Another spelling is another name: the host may hold both.
  frame->Selection().Append({u"\\else\\OTHER.txt", platform::kNoTreeItem, ItemKind::File});
  Expand(Find(u"Data"));
  Expand(Find(u"Data2"));
  Expand(Find(u"Else"));
  EXPECT_TRUE(Tree().ItemState(Find(u"in.txt", Find(u"Data")), platform::TVIS_BOLD));
  EXPECT_FALSE(Tree().ItemState(Find(u"out.txt", Find(u"Data2")), platform::TVIS_BOLD));
  const TreeItem picked = Find(u"picked.txt", Find(u"Else"));
  EXPECT_TRUE(Tree().ItemState(picked, platform::TVIS_BOLD));
  EXPECT_FALSE(Tree().ItemState(Find(u"other.txt", Find(u"Else")), platform::TVIS_BOLD));
  // An entry is bound to the item that shows its exact path.
  EXPECT_EQ(frame->Selection().At(1).item, picked);
  EXPECT_EQ(frame->Selection().At(2).item, platform::kNoTreeItem);
}

TEST_F(ExplorerTreeTest, SwitchingToCheckBoxesConvertsOnlyVisibleMarks) {
  File("Open/seen.txt");
  File("Closed/hidden.txt");
  Create();
  const TreeItem open = Find(u"Open");
  const TreeItem closed = Find(u"Closed");
  Expand(closed);
  const TreeItem hidden = Find(u"hidden.txt", closed);
  Tree().Expand(closed, platform::TVE_COLLAPSE);
  Expand(open);
  const TreeItem seen = Find(u"seen.txt", open);
  Explorer().MarkItem(seen, platform::TVIS_BOLD, platform::TVIS_BOLD);
  Explorer().MarkItem(hidden, platform::TVIS_BOLD, platform::TVIS_BOLD);

  Command(kCmdShowCheckBoxes);
  EXPECT_EQ(Tree().ItemState(seen, platform::TVIS_STATEIMAGEMASK), platform::IndexToStateImageMask(2));
  EXPECT_FALSE(Tree().ItemState(seen, platform::TVIS_BOLD));
  EXPECT_TRUE(Tree().ItemState(hidden, platform::TVIS_BOLD));  // collapsed: left as it was
  Tree().SelectItem(seen);
  frame->UpdateMenuState();
  EXPECT_TRUE(Explorer().IsFocusedMarked());

  Command(kCmdShowBoldSelection);
  EXPECT_TRUE(Tree().ItemState(seen, platform::TVIS_BOLD));
  EXPECT_EQ(Tree().ItemState(seen, platform::TVIS_STATEIMAGEMASK), 0u);
}

TEST_F(ExplorerTreeTest, RevealExpandsTheWayAndFocusesTheItem) {
  File("My Documents/Sub/deep/f.txt");
  File("My Documents/Sub/deep/g.txt");
  Create();
  EXPECT_TRUE(Explorer().RevealPath(u"my documents\\SUB\\deep\\g.txt"));
  EXPECT_EQ(Explorer().GetItemPath(Tree().Selection()), u"\\My Documents\\Sub\\deep\\g.txt");
  EXPECT_TRUE(Explorer().IsExpanded(Find(u"My Documents")));
  // A top-level item needs no expansion.
  EXPECT_TRUE(Explorer().RevealPath(u"My Documents"));
  EXPECT_EQ(Tree().Selection(), Find(u"My Documents"));
}

TEST_F(ExplorerTreeTest, RevealReportsAMissingFolderAndKeepsWhatItExpanded) {
  File("My Documents/a.txt");
  Create();
  std::string report;
  input.Then([&] { report = ScreenText(); }).Press(platform::VK_TSOFT1);
  EXPECT_FALSE(Explorer().RevealPath(u"My Documents\\Nope\\x.txt"));
  EXPECT_NE(report.find(platform::ToUtf8(LoadString(kStrRevealFailed))), std::string::npos) << report;
  EXPECT_NE(report.find(platform::ToUtf8(LoadString(kStrErrorCaption))), std::string::npos) << report;
  EXPECT_TRUE(Explorer().IsExpanded(Find(u"My Documents")));
}

TEST_F(ExplorerTreeTest, ZeroGoesToTheParentWithoutCollapsing) {
  File("Docs/a.txt");
  Create();
  const TreeItem docs = Find(u"Docs");
  Expand(docs);
  Tree().SelectItem(Find(u"a.txt", docs));
  input.Press(platform::VK_0);
  input.Run();
  EXPECT_EQ(Tree().Selection(), docs);
  EXPECT_TRUE(Explorer().IsExpanded(docs));
}

// More folders than the page holds and a file that comes first by name: ordered by type,
// the file goes to the bottom and the tree must still show, and focus, the first folder.
struct TypeOrderCase {
  const char* how;
  bool storedByType;           // the order the program starts with
  std::uint32_t command;       // then given, or 0
  bool refreshOnTopLevelItem;  // then key 6 on a top-level item
};

TEST_F(ExplorerTreeTest, OrderingByTypeLeavesTheFirstItemOnTop) {
  const TypeOrderCase cases[] = {
      {"started by type", true, 0, false},
      {"sorted by type from the menu", false, kCmdSortByType, false},
      {"refreshed by type", true, 0, true},
  };
  File("Aaa.txt");
  for (int i = 10; i < 25; ++i) Folder("F" + std::to_string(i));
  for (const TypeOrderCase& c : cases) {
    SCOPED_TRACE(c.how);
    {
      RegistryKey key;
      key.Open(platform::kCurrentUser, kSettingsKey);
      key.SetDword(u"SortMode", c.storedByType ? 1 : 0);
    }
    Create();
    if (c.command != 0) Command(c.command);
    if (c.refreshOnTopLevelItem) {
      Tree().SelectItem(Find(u"F14"));
      input.Press(platform::VK_0 + 6);
      input.Run();
    }
    const TreeItem first = Find(u"F10");
    ASSERT_EQ(Tree().Child(platform::TVI_ROOT), first);
    EXPECT_EQ(Tree().FirstVisible(), first);
    EXPECT_EQ(ScreenText().find("Aaa.txt"), std::string::npos) << ScreenText();
    EXPECT_NE(ScreenText().find("F10"), std::string::npos) << ScreenText();
    if (c.command == 0) {
      EXPECT_EQ(Tree().Selection(), first);
    }
    frame.reset();
  }
}

// A folder read while it was empty, then given a file: revealing the file must end on
// a live item, though focusing it makes the folder read again.
TEST_F(ExplorerTreeTest, RevealIntoAFolderListedEmptyEndsOnALiveItem) {
  const struct {
    const char* folder;      // host path of the empty folder
    const char16_t* parent;  // a folder to open first, or null
    const char16_t* reveal;
  } cases[] = {
      {"Empty", nullptr, u"Empty\\new.txt"},
      {"Docs/Inner", u"Docs", u"Docs\\Inner\\new.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    Folder(c.folder);
    Create();
    if (c.parent) Expand(Find(c.parent));
    File(std::string(c.folder) + "/new.txt");
    EXPECT_TRUE(Explorer().RevealPath(c.reveal));
    const TreeItem focused = Tree().Selection();
    ASSERT_TRUE(Tree().Exists(focused));
    EXPECT_EQ(Explorer().GetItemPath(focused), u"\\" + std::u16string(c.reveal));
    EXPECT_EQ(Tree().ItemText(focused), u"new.txt");
    frame.reset();
  }
}

}  // namespace
}  // namespace ferrolind
