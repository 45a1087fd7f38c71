// The selection set keeps up with what happens to its items: a renamed folder takes the
// entries inside it along, a deleted folder takes them away, and a removed card empties
// the clipboard with the set.
#include <gtest/gtest.h>

#include "fileops/FileOpsFixture.h"
#include "platform/shell/StorageCards.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileAttributes.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "support/ScratchFolder.h"

namespace ferrolind {
namespace {

using platform::TreeItem;
using platform::VK_TSOFT1;
using Paths = std::vector<std::u16string>;
using Strings = std::vector<std::string>;

constexpr std::uint32_t kCutKey = platform::VK_0 + 1;
constexpr std::uint32_t kCopyKey = platform::VK_0 + 2;
constexpr std::uint32_t kPasteKey = platform::VK_0 + 3;

class SelectionUpkeepTest : public testing_support::FileOpsFixture {
 protected:
  bool Marked(TreeItem item) { return Tree().ItemState(item, platform::TVIS_BOLD) != 0; }
  void Press(TreeItem item, std::uint32_t key) {
    Focus(item);
    input.Press(key);
    input.Run();
  }
  // Renames the focused item to `name` in the name dialog.
  void RenameFocused(std::u16string name) {
    MenuRename();
    input.Type(std::move(name)).Press(VK_TSOFT1);
    input.Run();
  }
  bool Enabled(std::uint32_t command) { return frame->EditPopup()->IsItemEnabled(command); }
};

// An entry inside a folder whose name changes, one level down or two.
struct RenamedParent {
  const char* name;
  const char* file;       // a.txt, below the root
  std::u16string folder;  // the renamed folder, top level
  std::u16string sub;     // the folder below it holding the file, or empty
  std::u16string newName;
  std::u16string entryAfter;  // the entry's path after the rename
};

void PrintTo(const RenamedParent& c, std::ostream* os) { *os << c.name; }

class RenamedParentTest : public SelectionUpkeepTest, public ::testing::WithParamInterface<RenamedParent> {};

TEST_P(RenamedParentTest, TheEntryFollowsAndCanBeDeselected) {
  const RenamedParent& c = GetParam();
  File(c.file);
  File("other.txt");
  Create();
  const TreeItem folder = Open(c.folder);
  const TreeItem holder = c.sub.empty() ? folder : Open(c.sub, folder);
  const TreeItem item = Find(u"a.txt", holder);
  ASSERT_NE(item, platform::kNoTreeItem);
  Star(item);
  Star(Find(u"other.txt"));

  Focus(folder);
  RenameFocused(c.newName);
  ASSERT_EQ(Tree().ItemText(folder), c.newName);
  EXPECT_EQ(SelectedPaths(), (Paths{c.entryAfter, u"\\other.txt"}));
  EXPECT_EQ(frame->Selection().Find(c.entryAfter), 0);

  // Its own entry: the star takes it out without string 128.
  Focus(item);
  input.Press(platform::VK_TSTAR);
  Capture();
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_FALSE(ShowsMessage(screens[0], kStrSelectedThroughParent)) << screens[0];
  EXPECT_EQ(SelectedPaths(), Paths{u"\\other.txt"});
  EXPECT_FALSE(Marked(item));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenamedParentTest,
    ::testing::Values(RenamedParent{"Parent", "Docs/a.txt", u"Docs", u"", u"Papers", u"\\Papers\\a.txt"},
                      RenamedParent{"Grandparent", "Docs/Sub/a.txt", u"Docs", u"Sub", u"Papers",
                                    u"\\Papers\\Sub\\a.txt"}),
    [](const ::testing::TestParamInfo<RenamedParent>& info) { return std::string(info.param.name); });

TEST_F(SelectionUpkeepTest, ACutEntryInARenamedFolderStillMoves) {
  File("Docs/a.txt", "data");
  Folder("Dst");
  Create();
  const TreeItem docs = Open(u"Docs");
  const TreeItem dst = Find(u"Dst");
  Star(Find(u"a.txt", docs));
  Press(docs, kCutKey);
  Focus(docs);
  RenameFocused(u"Papers");
  ASSERT_EQ(SelectedPaths(), Paths{u"\\Papers\\a.txt"});

  Press(dst, kPasteKey);
  EXPECT_EQ(Listing(), (Strings{"Dst/", "Dst/a.txt", "Papers/"}));
  EXPECT_EQ(Content("Dst/a.txt"), "data");
  EXPECT_TRUE(frame->Selection().Empty());
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::None);
}

TEST_F(SelectionUpkeepTest, ACaseOnlyRenameKeepsTheEntryOnItsFolder) {
  File("Docs/Sub/b.txt");
  Create();
  const TreeItem docs = Open(u"Docs");
  const TreeItem sub = Find(u"Sub", docs);
  Star(sub);
  Press(sub, kCopyKey);
  Focus(docs);
  RenameFocused(u"DOCS");
  ASSERT_EQ(Tree().ItemText(docs), u"DOCS");
  ASSERT_EQ(SelectedPaths(), Paths{u"\\DOCS\\Sub"});

  // Read again, the folder's content shows marked through its entry.
  Tree().Expand(sub, platform::TVE_COLLAPSE);
  Tree().Expand(sub, platform::TVE_EXPAND);
  const TreeItem b = Find(u"b.txt", sub);
  ASSERT_NE(b, platform::kNoTreeItem);
  EXPECT_TRUE(Marked(b));

  // And it is no place to paste the folder into.
  const Strings before = Listing();
  Focus(b);
  input.Press(kPasteKey);
  Capture();
  input.Press(VK_TSOFT1);
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(ShowsMessage(screens[0], kStrPasteWithinItself)) << screens[0];
  EXPECT_EQ(Listing(), before);
}

// Deleting a folder that holds selected files, all of it or until a read-only file stops it.
struct DeletedFolder {
  const char* name;
  const char* readOnly;  // in Docs, or null
  Paths entriesAfter;
  const char* totalsAfter;
  bool pasteAfter;
};

void PrintTo(const DeletedFolder& c, std::ostream* os) { *os << c.name; }

class DeletedFolderTest : public SelectionUpkeepTest, public ::testing::WithParamInterface<DeletedFolder> {};

TEST_P(DeletedFolderTest, TheDeletedEntriesGoWithTheirFolder) {
  const DeletedFolder& c = GetParam();
  File("Docs/a.txt", "12");
  File("Docs/b.txt", "345");
  File("Docs/c.txt", "6789");
  File("keep.txt");
  Create();
  if (c.readOnly) {
    const std::u16string path = u"\\Docs\\" + platform::FromUtf8(c.readOnly);
    ASSERT_EQ(platform::Files().SetAttributes(path, platform::kAttrReadOnly), platform::kSuccess);
  }
  const TreeItem docs = Open(u"Docs");
  Star(Find(u"a.txt", docs));
  Star(Find(u"c.txt", docs));
  Press(docs, kCutKey);
  ASSERT_NE(ScreenText().find("Stav: 0 | 2 | 6 B"), std::string::npos) << ScreenText();

  Focus(docs);
  MenuDeleteItem();
  input.Press(VK_TSOFT1);                                   // yes
  if (c.readOnly) input.Press(VK_TSOFT1).Press(VK_TSOFT1);  // the file's and the folder's message
  input.Run();

  EXPECT_FALSE(Exists("Docs/a.txt"));
  EXPECT_EQ(SelectedPaths(), c.entriesAfter);
  EXPECT_NE(ScreenText().find(c.totalsAfter), std::string::npos) << ScreenText();
  EXPECT_EQ(Enabled(kCmdPasteSelection), c.pasteAfter);
  EXPECT_EQ(Enabled(kCmdCutSelection), !c.entriesAfter.empty());
  EXPECT_EQ(frame->Selection().Mode(), c.pasteAfter ? ClipboardMode::Cut : ClipboardMode::None);
  if (c.readOnly) {
    // What is left of the folder stays in the tree; the deleted file does not.
    ASSERT_EQ(Find(u"Docs"), docs);
    EXPECT_EQ(Find(u"a.txt", docs), platform::kNoTreeItem);
    EXPECT_TRUE(Marked(Find(u"c.txt", docs)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeletedFolderTest,
    ::testing::Values(DeletedFolder{"Whole", nullptr, {}, "Stav: 0 | 0 | 0 B", false},
                      DeletedFolder{
                          "StoppedByAReadOnlyFile", "b.txt", {u"\\Docs\\c.txt"}, "Stav: 0 | 1 | 4 B", true}),
    [](const ::testing::TestParamInfo<DeletedFolder>& info) { return std::string(info.param.name); });

TEST_F(SelectionUpkeepTest, RemovingTheCardOfTheOnlyCutEntryGreysTheClipboard) {
  testing_support::ScratchFolder card;
  std::ofstream(card.Path() / "a.txt") << "x";
  File("keep.txt");
  Create();
  ASSERT_EQ(platform::StorageCards::Insert(u"SD", card.Path()), platform::kSuccess);
  desktop.PumpUntilIdle();
  const TreeItem sd = Open(u"SD");
  Star(Find(u"a.txt", sd));
  Press(sd, kCutKey);
  ASSERT_TRUE(Enabled(kCmdPasteSelection));
  Focus(Find(u"keep.txt"));

  ASSERT_EQ(platform::StorageCards::Remove(u"SD"), platform::kSuccess);
  desktop.PumpUntilIdle();
  EXPECT_TRUE(frame->Selection().Empty());
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::None);
  EXPECT_FALSE(Enabled(kCmdPasteSelection));
  EXPECT_FALSE(Enabled(kCmdPasteShortcuts));
  EXPECT_FALSE(Enabled(kCmdCutSelection));
  EXPECT_FALSE(Enabled(kCmdCopySelection));
}

}  // namespace
}  // namespace ferrolind
