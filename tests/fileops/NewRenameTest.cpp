#include "fileops/NameCommands.h"

#include <gtest/gtest.h>

#include "fileops/FileOpsFixture.h"
#include "resources/StringIds.h"

namespace ferrolind {
namespace {

using platform::TreeItem;
using platform::VK_TSOFT1;
using platform::VK_TSOFT2;
using Strings = std::vector<std::string>;
using Paths = std::vector<std::u16string>;

class NewRenameTest : public testing_support::FileOpsFixture {
 protected:
  std::u16string FocusedPath() { return frame->Tree().GetItemPath(Tree().Selection()); }
};

TEST_F(NewRenameTest, ANewFileGoesBesideTheFocusedFileAndIsFocused) {
  File("Docs/a.txt", "old");
  Create();
  const TreeItem docs = Open(u"Docs");
  Focus(Find(u"a.txt", docs));
  MenuNewFile();
  Capture();
  input.Type(u"Seznam").Press(VK_TSOFT1);
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("== Nový soubor =="), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("> [{Nový File}|.txt]"), std::string::npos) << screens[0];
  EXPECT_TRUE(Exists("Docs/Seznam.txt"));
  EXPECT_EQ(Content("Docs/Seznam.txt"), "");
  EXPECT_NE(Find(u"Seznam.txt", docs), platform::kNoTreeItem);
  EXPECT_EQ(FocusedPath(), u"\\Docs\\Seznam.txt");
  EXPECT_EQ(Content("Docs/a.txt"), "old");
}

TEST_F(NewRenameTest, ANewFolderGoesBesideTheFocusedFileOrIntoTheFocusedFolder) {
  File("Docs/a.txt");
  Create();
  const TreeItem docs = Open(u"Docs");
  Focus(Find(u"a.txt", docs));
  MenuNewFolder();
  input.Type(u"Fotky").Press(VK_TSOFT1);
  input.Run();
  EXPECT_TRUE(std::filesystem::is_directory(Host("Docs/Fotky")));
  const TreeItem fotky = Find(u"Fotky", docs);
  ASSERT_NE(fotky, platform::kNoTreeItem);
  EXPECT_EQ(Tree().ItemParam(fotky), static_cast<std::uint32_t>(ItemKind::Folder));
  EXPECT_EQ(Tree().Selection(), fotky);

  // The new folder is focused now, so the next file goes into it.
  MenuNewFile();
  input.Type(u"b").Press(VK_TSOFT1);
  input.Run();
  EXPECT_TRUE(Exists("Docs/Fotky/b.txt"));
  EXPECT_EQ(FocusedPath(), u"\\Docs\\Fotky\\b.txt");
}

TEST_F(NewRenameTest, ANewFileInACollapsedFolderShowsOnceWithTheFolderOpened) {
  File("Docs/a.txt");
  Create();
  const TreeItem docs = Find(u"Docs");
  Focus(docs);
  MenuNewFile();
  input.Type(u"n").Press(VK_TSOFT1);
  input.Run();
  EXPECT_TRUE(frame->Tree().IsExpanded(docs));
  EXPECT_EQ(Children(docs).size(), 2u);
  EXPECT_EQ(FocusedPath(), u"\\Docs\\n.txt");
}

struct ExistingName {
  const char* name;
  bool newFile;
  const char* existing;  // in Docs: the default name of the command
  bool existingIsFolder;
  std::uint32_t message;
};

void PrintTo(const ExistingName& c, std::ostream* os) { *os << c.name; }

class ExistingNameTest : public NewRenameTest, public ::testing::WithParamInterface<ExistingName> {};

TEST_P(ExistingNameTest, FailsWithItsMessageAndOverwritesNothing) {
  const ExistingName& c = GetParam();
  const std::string existing = std::string("Docs/") + c.existing;
  const std::string kept = c.existingIsFolder ? existing + "/inside.txt" : existing;
  File(kept, "keep");
  Create();
  const TreeItem docs = Open(u"Docs");
  const std::size_t children = Children(docs).size();
  const Strings before = Listing();
  Focus(docs);
  if (c.newFile)
    MenuNewFile();
  else
    MenuNewFolder();
  input.Press(VK_TSOFT1);  // the default name, as offered
  Capture();
  input.Press(VK_TSOFT1);
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(ShowsMessage(screens[0], c.message)) << screens[0];
  EXPECT_NE(screens[0].find("(!) Chyba vznik"), std::string::npos) << screens[0];
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(Content(kept), "keep");
  EXPECT_EQ(Children(docs).size(), children);
  EXPECT_EQ(Tree().Selection(), docs);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ExistingNameTest,
    ::testing::Values(ExistingName{"FileOverFile", true, "Nový File.txt", false, kStrCreateFileFailed},
                      ExistingName{"FileOverFolder", true, "Nový File.txt", true, kStrCreateFileFailed},
                      ExistingName{"FolderOverFolder", false, "Nová složka", true, kStrCreateFolderFailed},
                      ExistingName{"FolderOverFile", false, "Nová složka", false, kStrCreateFolderFailed}),
    [](const ::testing::TestParamInfo<ExistingName>& info) { return std::string(info.param.name); });

// 130 two-byte letters are more than the 255 bytes a host name holds: the message says
// the name is too long, not that the command failed, and nothing is made or renamed.
enum class NameCommand { NewFile, NewFolder, Rename };

struct LongName {
  const char* name;
  NameCommand command;
};

void PrintTo(const LongName& c, std::ostream* os) { *os << c.name; }

class LongNameTest : public NewRenameTest, public ::testing::WithParamInterface<LongName> {};

TEST_P(LongNameTest, IsSaidToBeTooLong) {
  File("Docs/a.txt", "keep");
  Create();
  const TreeItem docs = Open(u"Docs");
  const Strings before = Listing();
  switch (GetParam().command) {
    case NameCommand::NewFile:
      Focus(docs);
      MenuNewFile();
      break;
    case NameCommand::NewFolder:
      Focus(docs);
      MenuNewFolder();
      break;
    case NameCommand::Rename:
      Focus(Find(u"a.txt", docs));
      MenuRename();
      break;
  }
  input.Type(std::u16string(130, u'č')).Press(VK_TSOFT1);
  Capture();
  input.Press(VK_TSOFT1);  // the message
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(ShowsMessage(screens[0], kStrNameTooLong)) << screens[0];
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(Content("Docs/a.txt"), "keep");
}

INSTANTIATE_TEST_SUITE_P(Commands, LongNameTest,
                         ::testing::Values(LongName{"NewFile", NameCommand::NewFile},
                                           LongName{"NewFolder", NameCommand::NewFolder},
                                           LongName{"Rename", NameCommand::Rename}),
                         [](const ::testing::TestParamInfo<LongName>& info) { return info.param.name; });

TEST_F(NewRenameTest, RenamingFoldersUpdatesTheirEntriesAndTheEntriesInsideThem) {
  File("Docs/a.txt");
  File("Pics/p.png");
  Create();
  const TreeItem docs = Open(u"Docs");
  const TreeItem pics = Find(u"Pics");
  Star(Find(u"a.txt", docs));
  Star(pics);

  Focus(pics);
  MenuRename();
  Capture();
  input.Type(u"Obrázky").Press(VK_TSOFT1).Then([&] { Focus(docs); });
  MenuRename();
  input.Type(u"Dokumenty").Press(VK_TSOFT1);
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("== Rename složka =="), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("> [{Pics}|]"), std::string::npos) << screens[0];

  EXPECT_EQ(Listing(), (Strings{"Dokumenty/", "Dokumenty/a.txt", "Obrázky/", "Obrázky/p.png"}));
  EXPECT_EQ(Tree().ItemText(pics), u"Obrázky");
  EXPECT_EQ(Tree().ItemText(docs), u"Dokumenty");
  // The tree builds paths from the texts, so the children follow the rename.
  EXPECT_EQ(frame->Tree().GetItemPath(Find(u"a.txt", docs)), u"\\Dokumenty\\a.txt");
  // The entries inside a renamed folder follow it as well.
  EXPECT_EQ(SelectedPaths(), (Paths{u"\\Dokumenty\\a.txt", u"\\Obrázky"}));
  EXPECT_EQ(frame->Selection().Find(u"\\Obrázky"), 1);
}

TEST_F(NewRenameTest, RenamingAFileKeepsItsContentAndARefusedRenameChangesNothing) {
  File("a.txt", "data");
  File("b.txt", "other");
  Create();
  const TreeItem a = Find(u"a.txt");
  Focus(a);
  MenuRename();
  input.Type(u"c").Press(VK_TSOFT1);  // "a" is selected, ".txt" stays
  input.Run();
  ASSERT_TRUE(screens.empty());
  EXPECT_EQ(Content("c.txt"), "data");
  EXPECT_EQ(Tree().ItemText(a), u"c.txt");

  Focus(a);
  MenuRename();
  input.Type(u"b").Press(VK_TSOFT1);
  Capture();
  input.Press(VK_TSOFT1);
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(ShowsMessage(screens[0], kStrRenameFailed)) << screens[0];
  EXPECT_EQ(Listing(), (Strings{"b.txt", "c.txt"}));
  EXPECT_EQ(Content("b.txt"), "other");
  EXPECT_EQ(Tree().ItemText(a), u"c.txt");
}

TEST_F(NewRenameTest, CloseCreatesAndRenamesNothing) {
  File("Docs/a.txt");
  Create();
  const TreeItem docs = Open(u"Docs");
  const TreeItem a = Find(u"a.txt", docs);
  const Strings before = Listing();
  const std::size_t items = Tree().Count();
  Focus(a);
  MenuNewFile();
  input.Type(u"x").Press(VK_TSOFT2);
  MenuNewFolder();
  input.Type(u"y").Press(VK_TSOFT2);
  MenuRename();
  input.Type(u"z").Press(VK_TSOFT2);
  input.Run();
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(Tree().Count(), items);
  EXPECT_EQ(Tree().ItemText(a), u"a.txt");
  EXPECT_EQ(Tree().Selection(), a);
}

}  // namespace
}  // namespace ferrolind
