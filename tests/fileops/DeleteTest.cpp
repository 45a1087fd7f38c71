#include "fileops/DeleteCommands.h"

#include <gtest/gtest.h>

#include "fileops/DeleteSelectionDialog.h"
#include "fileops/FileOpsFixture.h"
#include "platform/controls/ListView.h"
#include "platform/shell/PhoneShell.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileAttributes.h"
#include "resources/CommandIds.h"
#include "resources/ControlIds.h"
#include "resources/StringIds.h"
#include "support/ScopedFaultInjector.h"

namespace ferrolind {
namespace {

using platform::TreeItem;
using platform::VK_TBACK;
using platform::VK_TSOFT1;
using platform::VK_TSOFT2;
using Strings = std::vector<std::string>;
using Paths = std::vector<std::u16string>;

class DeleteTest : public testing_support::FileOpsFixture {
 protected:
  void ReadOnly(const std::u16string& path) {
    ASSERT_EQ(platform::Files().SetAttributes(path, platform::kAttrReadOnly), platform::kSuccess);
  }
  // Answers the question about the focused item with the soft key `answer`.
  void DeleteFocused(std::uint32_t answer) {
    MenuDeleteItem();
    Capture();
    input.Press(answer);
  }
  void CloseDialogWith(std::uint32_t key);
};

TEST_F(DeleteTest, NoToTheQuestionChangesNothing) {
  File("a.txt");
  Create();
  Star(Find(u"a.txt"));
  const Strings before = Listing();
  DeleteFocused(VK_TSOFT2);
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("(?) Confirm"), std::string::npos) << screens[0];
  EXPECT_TRUE(ShowsMessage(screens[0], kStrConfirmDeleteItem, u"\\a.txt")) << screens[0];
  EXPECT_EQ(Listing(), before);
  EXPECT_NE(Find(u"a.txt"), platform::kNoTreeItem);
  EXPECT_EQ(SelectedPaths(), Paths{u"\\a.txt"});
}

TEST_F(DeleteTest, AFileAndAFolderGoFromTheDiskAndTheTree) {
  File("a.txt");
  File("Docs/b.txt");
  File("Docs/In/c.txt");
  File("keep.txt");
  Create();
  const TreeItem docs = Open(u"Docs");
  Open(u"In", docs);
  Focus(Find(u"a.txt"));
  DeleteFocused(VK_TSOFT1);
  input.Run();
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_EQ(Find(u"a.txt"), platform::kNoTreeItem);

  Focus(docs);
  DeleteFocused(VK_TSOFT1);
  input.Run();
  EXPECT_TRUE(ShowsMessage(screens.back(), kStrConfirmDeleteItem, u"\\Docs")) << screens.back();
  EXPECT_EQ(Listing(), Strings{"keep.txt"});
  EXPECT_EQ(Find(u"Docs"), platform::kNoTreeItem);
  EXPECT_EQ(Tree().Count(), 1u);
}

TEST_F(DeleteTest, AReadOnlyFileStopsAFolderWithTwoMessages) {
  File("Docs/a.txt");
  File("Docs/Aa/inner.txt");
  File("Docs/b.txt");
  File("Docs/c.txt");
  Create();
  ReadOnly(u"\\Docs\\b.txt");
  const TreeItem docs = Find(u"Docs");
  Focus(docs);
  DeleteFocused(VK_TSOFT1);
  Capture();
  input.Press(VK_TSOFT1);
  Capture();
  input.Press(VK_TSOFT1);
  input.Run();
  ASSERT_EQ(screens.size(), 3u);
  // Listed by name: a.txt, Aa, b.txt, c.txt; what came before the read-only file is gone.
  EXPECT_TRUE(ShowsMessage(screens[1], kStrDeleteFileFailed, u"\\Docs\\b.txt")) << screens[1];
  EXPECT_NE(screens[1].find("(!) Chyba vznik"), std::string::npos) << screens[1];
  EXPECT_TRUE(ShowsMessage(screens[2], kStrDeleteFolderFailed, u"\\Docs")) << screens[2];
  EXPECT_EQ(Listing(), (Strings{"Docs/", "Docs/b.txt", "Docs/c.txt"}));
  EXPECT_EQ(Find(u"Docs"), docs);
}

// A folder whose contents go but which cannot be removed itself is reported once: the
// same box twice would only have the user answer it twice.
TEST_F(DeleteTest, AFolderThatCannotBeRemovedIsReportedOnce) {
  File("Docs/a.txt");
  Create();
  ReadOnly(u"\\Docs");
  Focus(Find(u"Docs"));
  DeleteFocused(VK_TSOFT1);
  Capture();
  input.Press(VK_TSOFT1);
  Capture();
  input.Run();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_TRUE(ShowsMessage(screens[1], kStrDeleteFolderFailed, u"\\Docs")) << screens[1];
  // After the one message the tree is back, with no box left to answer.
  EXPECT_EQ(screens[2].find("Chyba vznik"), std::string::npos) << screens[2];
  EXPECT_EQ(Listing(), Strings{"Docs/"});
  EXPECT_TRUE(input.Done());
}

// The wait cursor is up while files are deleted; each failure message is read with the
// normal cursor, and the normal cursor is back when the command ends.
TEST_F(DeleteTest, TheMessagesOfAFailedDeletionShowTheNormalCursor) {
  File("Docs/a.txt");
  File("Docs/b.txt");
  Create();
  ReadOnly(u"\\Docs\\b.txt");
  std::vector<bool> whileDeleting;
  {
    const testing_support::ScopedFaultInjector watch(
        device.Get().Files(), [&](platform::FaultPoint point, std::u16string_view, std::uint64_t) {
          if (point == platform::FaultPoint::Delete) whileDeleting.push_back(desktop.WaitCursor());
          return platform::kSuccess;
        });
    Focus(Find(u"Docs"));
    DeleteFocused(VK_TSOFT1);
    Capture();
    input.Press(VK_TSOFT1);
    Capture();
    input.Press(VK_TSOFT1);
    input.Run();
  }

  ASSERT_EQ(screens.size(), 3u);
  EXPECT_TRUE(ShowsMessage(screens[1], kStrDeleteFileFailed, u"\\Docs\\b.txt")) << screens[1];
  EXPECT_TRUE(ShowsMessage(screens[2], kStrDeleteFolderFailed, u"\\Docs")) << screens[2];
  for (const std::string& screen : screens) EXPECT_EQ(screen.find("[wait]"), std::string::npos) << screen;
  // a.txt and the failed b.txt were tried.
  EXPECT_EQ(whileDeleting, (std::vector<bool>{true, true}));
  EXPECT_FALSE(desktop.WaitCursor());
  EXPECT_EQ(Listing(), (Strings{"Docs/", "Docs/b.txt"}));
}

TEST_F(DeleteTest, AFailedDeletionStillDropsTheItemsEntry) {
  File("a.txt", "12345");
  Create();
  ReadOnly(u"\\a.txt");
  Star(Find(u"a.txt"));
  input.Press(platform::VK_0 + 2);  // copy: the mode must fall back to None
  DeleteFocused(VK_TSOFT1);
  Capture();
  input.Press(VK_TSOFT1);
  input.Run();
  EXPECT_TRUE(ShowsMessage(screens.back(), kStrDeleteFileFailed, u"\\a.txt")) << screens.back();
  EXPECT_TRUE(Exists("a.txt"));
  EXPECT_NE(Find(u"a.txt"), platform::kNoTreeItem);
  EXPECT_TRUE(frame->Selection().Empty());
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::None);
  EXPECT_FALSE(frame->EditPopup()->IsItemEnabled(kCmdPasteSelection));
  EXPECT_NE(ScreenText().find("Stav: 0 | 0 | 0 Byte"), std::string::npos) << ScreenText();
}

TEST_F(DeleteTest, DeletingTheFocusedEntryUpdatesTheTotals) {
  File("a.txt", "12345");
  File("b.txt", "1234567");
  Create();
  Star(Find(u"a.txt"));
  Star(Find(u"b.txt"));
  EXPECT_NE(ScreenText().find("Stav: 0 | 2 | 12 B"), std::string::npos) << ScreenText();
  Focus(Find(u"a.txt"));
  DeleteFocused(VK_TSOFT1);
  input.Run();
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_EQ(SelectedPaths(), Paths{u"\\b.txt"});
  EXPECT_NE(ScreenText().find("Stav: 0 | 1 | 7 Bytes"), std::string::npos) << ScreenText();
  EXPECT_TRUE(frame->FilePopup()->IsItemEnabled(kCmdDeleteSelection));
}

TEST_F(DeleteTest, TheSelectionGoesFromTheLastEntryAndAFailureLeavesTheRestSelected) {
  File("a.txt");
  File("b.txt");
  File("Locked/x.txt");
  File("Locked/y.txt");
  File("Far/d.txt");
  File("e.txt");
  Create();
  ReadOnly(u"\\Locked\\y.txt");
  Star(Find(u"a.txt"));
  Star(Find(u"b.txt"));
  Star(Find(u"Locked"));
  const TreeItem far = Open(u"Far");
  Star(Find(u"d.txt", far));
  Star(Find(u"e.txt"));
  MenuDeleteSelection();
  input.Press(VK_TSOFT1);  // the dialog's Delete
  Capture();
  input.Press(VK_TSOFT1);
  Capture();
  input.Press(VK_TSOFT1);
  input.Run();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_TRUE(ShowsMessage(screens[0], kStrDeleteFileFailed, u"\\Locked\\y.txt")) << screens[0];
  EXPECT_TRUE(ShowsMessage(screens[1], kStrDeleteFolderFailed, u"\\Locked")) << screens[1];
  // The last two went before the third-last failed; the first two were never reached.
  EXPECT_EQ(Listing(), (Strings{"Far/", "Locked/", "Locked/y.txt", "a.txt", "b.txt"}));
  EXPECT_EQ(SelectedPaths(), (Paths{u"\\a.txt", u"\\b.txt", u"\\Locked"}));
  EXPECT_EQ(Find(u"e.txt"), platform::kNoTreeItem);
  EXPECT_EQ(Find(u"d.txt", far), platform::kNoTreeItem);
  EXPECT_NE(Find(u"Locked"), platform::kNoTreeItem);
  // The folder's counts are those it had when it was selected.
  EXPECT_NE(ScreenText().find("Stav: 1 | 4 | 4 Bytes"), std::string::npos) << ScreenText();
}

TEST_F(DeleteTest, AWholeSelectionGoesAndTheClipboardModeWithIt) {
  File("a.txt");
  File("Docs/b.txt");
  File("keep.txt");
  Create();
  Star(Find(u"a.txt"));
  Star(Find(u"Docs"));
  input.Press(platform::VK_0 + 1);  // cut
  MenuDeleteSelection();
  input.Press(VK_TSOFT1);
  input.Run();
  EXPECT_EQ(Listing(), Strings{"keep.txt"});
  EXPECT_TRUE(frame->Selection().Empty());
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::None);
  EXPECT_FALSE(frame->FilePopup()->IsItemEnabled(kCmdDeleteSelection));
  EXPECT_EQ(Find(u"Docs"), platform::kNoTreeItem);
}

// Closes the dialog with `key` after checking what it shows.
void DeleteTest::CloseDialogWith(std::uint32_t key) {
  File("a.txt");
  File("Docs/b.txt");
  Create();
  Star(Find(u"a.txt"));
  Star(Find(u"Docs"));
  const Strings before = Listing();
  MenuDeleteSelection();
  Capture();
  input.Press(key);
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("== Vymazat... =="), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("Všechny soubory a složky v seznamu dole budou vymazány."), std::string::npos);
  EXPECT_NE(screens[0].find("Popořádně si to zkontrolujte než potvrdíte smazání!"), std::string::npos);
  EXPECT_NE(screens[0].find("[Delete]   [Zavřít]"), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("> >\\a.txt\n   \\Docs\n"), std::string::npos) << screens[0];
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(SelectedPaths(), (Paths{u"\\a.txt", u"\\Docs"}));
}

TEST_F(DeleteTest, CloseInTheDialogDeletesNothing) { CloseDialogWith(VK_TSOFT2); }

TEST_F(DeleteTest, BackInTheDialogDeletesNothing) { CloseDialogWith(VK_TBACK); }

TEST_F(DeleteTest, TheDialogListsTheEntriesInTheOrderOfTheSetAndOnlyTheSoftKeyConfirms) {
  SelectionSet selection;
  for (const char16_t* path : {u"\\z.txt", u"\\Alpha", u"\\M\\b.txt"})
    selection.Append({path, platform::kNoTreeItem, ItemKind::File});
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    DeleteSelectionDialog dialog(selection);
    std::vector<std::u16string> rows;
    int selected = -1;
    bool focused = false;
    platform::ListColumn column;
    input.Then([&] {
      auto* list = dialog.ItemAs<platform::ListView>(kCtlDeleteList);
      ASSERT_NE(list, nullptr);
      for (int i = 0; i < list->Count(); ++i) rows.push_back(list->ItemText(i));
      selected = list->Selection();
      focused = list->HasFocus();
      ASSERT_EQ(list->ColumnCount(), 1);
      column = list->Column(0);
    });
    // The action key on the list must not stand for the Delete soft key.
    input.Press(platform::VK_RETURN).Press(platform::VK_DOWN).Press(confirm ? VK_TSOFT1 : VK_TSOFT2);
    EXPECT_EQ(dialog.RunModal(platform::kNoWindow), confirm ? 1 : 7);
    EXPECT_EQ(dialog.Confirmed(), confirm);
    EXPECT_EQ(rows, (Paths{u"\\z.txt", u"\\Alpha", u"\\M\\b.txt"}));
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(focused);
    EXPECT_EQ(column.text, u"");
    EXPECT_EQ(column.width, 500);
  }
}

TEST_F(DeleteTest, ADialogThatFailedToStartDeletesNothing) {
  File("a.txt");
  Create();
  Star(Find(u"a.txt"));
  platform::SetFullScreenInitFailureForTesting(true);
  MenuDeleteSelection();
  input.Run();
  EXPECT_TRUE(Exists("a.txt"));
  EXPECT_EQ(SelectedPaths(), Paths{u"\\a.txt"});
}

// Every file and folder goes through the file system's delete, recorded in the order
// asked: each folder is emptied, in name order, before it is removed itself.
TEST_F(DeleteTest, AFolderTreeGoesDepthFirst) {
  File("T/a/b/c/d.txt");
  File("T/a/e.txt");
  Folder("T/empty");
  File("T/z.txt");
  std::vector<std::u16string> deleted;
  {
    const testing_support::ScopedFaultInjector record(
        device.Get().Files(), [&](platform::FaultPoint point, std::u16string_view path, std::uint64_t) {
          if (point == platform::FaultPoint::Delete) deleted.emplace_back(path);
          return platform::kSuccess;
        });
    EXPECT_TRUE(DeleteCommands::DeleteFolderTree(u"\\T", platform::kNoWindow));
  }
  EXPECT_EQ(deleted, (Paths{u"\\T\\a\\b\\c\\d.txt", u"\\T\\a\\b\\c", u"\\T\\a\\b", u"\\T\\a\\e.txt",
                            u"\\T\\a", u"\\T\\empty", u"\\T\\z.txt", u"\\T"}));
  EXPECT_FALSE(Exists("T"));
}

}  // namespace
}  // namespace ferrolind
