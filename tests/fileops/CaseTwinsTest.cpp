// Names that differ only in case (case twins) can sit side by side on the host, never on
// the phone: the tree shows one of them and no file operation reaches the other. Folders
// that cannot be read fail an operation rather than pass for empty.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "fileops/FileOpsFixture.h"
#include "resources/StringIds.h"
#include "support/ScopedOwnerPermissions.h"

namespace ferrolind {
namespace {

using platform::TreeItem;
using platform::VK_TSOFT1;
using Paths = std::vector<std::u16string>;
using Strings = std::vector<std::string>;

constexpr std::uint32_t kCutKey = platform::VK_0 + 1;
constexpr std::uint32_t kCopyKey = platform::VK_0 + 2;
constexpr std::uint32_t kPasteKey = platform::VK_0 + 3;
constexpr std::uint32_t kRefreshKey = platform::VK_0 + 6;

class CaseTwinsTest : public testing_support::FileOpsFixture {
 protected:
  bool Marked(TreeItem item) { return Tree().ItemState(item, platform::TVIS_BOLD) != 0; }
  void Press(TreeItem item, std::uint32_t key) {
    Focus(item);
    input.Press(key);
    input.Run();
  }
  // Focuses `item`, presses `key` and answers `messages` message boxes, keeping each.
  void PressAndAnswer(TreeItem item, std::uint32_t key, std::size_t messages) {
    Focus(item);
    input.Press(key);
    for (std::size_t i = 0; i < messages; ++i) {
      Capture();
      input.Press(VK_TSOFT1);
    }
    input.Run();
  }
  static Strings Sorted(Strings paths) {
    std::ranges::sort(paths);
    return paths;
  }
};

// Copying or moving a folder that holds case twins takes the twins the tree shows; a move
// leaves the others and their folder where they are and says so.
struct TwinFolderCase {
  const char* name;
  std::uint32_t key;
  std::vector<std::uint32_t> messages;  // the strings the message boxes show, in order
  Strings sourceAfter;
};

void PrintTo(const TwinFolderCase& c, std::ostream* os) { *os << c.name; }

class TwinFolderPasteTest : public CaseTwinsTest, public ::testing::WithParamInterface<TwinFolderCase> {};

TEST_P(TwinFolderPasteTest, OnlyTheShownTwinsGo) {
  const TwinFolderCase& c = GetParam();
  File("Src/F/UPPER.TXT", "shown");
  File("Src/F/upper.txt", "hidden");
  File("Src/F/Sub/a.txt", "shown sub");
  File("Src/F/sub/b.txt", "hidden sub");
  Folder("Dst");
  Create();
  const TreeItem src = Open(u"Src");
  const TreeItem f = Open(u"F", src);
  EXPECT_EQ(Children(f), (Paths{u"Sub", u"UPPER.TXT"}));
  Star(f);
  Press(src, c.key);
  PressAndAnswer(Find(u"Dst"), kPasteKey, c.messages.size());

  ASSERT_EQ(screens.size(), c.messages.size());
  for (std::size_t i = 0; i < screens.size(); ++i)
    EXPECT_TRUE(ShowsMessage(screens[i], c.messages[i], u"\\Src\\F")) << screens[i];
  Strings expected{"Dst/", "Dst/F/", "Dst/F/Sub/", "Dst/F/Sub/a.txt", "Dst/F/UPPER.TXT"};
  expected.insert(expected.end(), c.sourceAfter.begin(), c.sourceAfter.end());
  EXPECT_EQ(Listing(), Sorted(expected));
  EXPECT_EQ(Content("Dst/F/UPPER.TXT"), "shown");
  EXPECT_EQ(Content("Dst/F/Sub/a.txt"), "shown sub");
  EXPECT_EQ(Content("Src/F/upper.txt"), "hidden");
  EXPECT_EQ(Content("Src/F/sub/b.txt"), "hidden sub");
  // A move that could not take everything keeps its entry.
  EXPECT_EQ(SelectedPaths(), Paths{u"\\Src\\F"});
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TwinFolderPasteTest,
    ::testing::Values(TwinFolderCase{"Copy",
                                     kCopyKey,
                                     {},
                                     {"Src/", "Src/F/", "Src/F/Sub/", "Src/F/Sub/a.txt", "Src/F/UPPER.TXT",
                                      "Src/F/sub/", "Src/F/sub/b.txt", "Src/F/upper.txt"}},
                      TwinFolderCase{"Cut",
                                     kCutKey,
                                     {kStrDeleteFolderFailed, kStrMovedButNotDeleted},
                                     {"Src/", "Src/F/", "Src/F/sub/", "Src/F/sub/b.txt", "Src/F/upper.txt"}}),
    [](const ::testing::TestParamInfo<TwinFolderCase>& info) { return std::string(info.param.name); });

TEST_F(CaseTwinsTest, DeletingAFolderWithTwinsStopsAndKeepsTheHiddenOnes) {
  File("Docs/UPPER.TXT", "shown");
  File("Docs/upper.txt", "hidden");
  File("Docs/Sub/a.txt");
  File("Docs/sub/b.txt", "hidden sub");
  Create();
  const TreeItem docs = Find(u"Docs");
  Focus(docs);
  MenuDeleteItem();
  input.Press(VK_TSOFT1);  // yes
  Capture();
  input.Press(VK_TSOFT1);
  input.Run();

  // The folder's own message, once.
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(ShowsMessage(screens[0], kStrDeleteFolderFailed, u"\\Docs")) << screens[0];
  EXPECT_TRUE(input.Done());
  EXPECT_EQ(Listing(), (Strings{"Docs/", "Docs/sub/", "Docs/sub/b.txt", "Docs/upper.txt"}));
  EXPECT_EQ(Content("Docs/upper.txt"), "hidden");
  EXPECT_EQ(Find(u"Docs"), docs);
}

// Pasted over a folder that holds case twins, a file replaces the twin the tree shows,
// whatever case the pasted name has, and never the hidden one.
TEST_F(CaseTwinsTest, APasteReplacesTheTwinTheTreeShows) {
  struct Case {
    const char* name;
    std::u16string entry;
    std::string shown, hidden, pasted;
  } cases[] = {
      {"a file", u"upper.txt", "Dst/UPPER.TXT", "Dst/upper.txt", "new"},
      {"a file inside a merged folder", u"F", "Dst/F/UPPER.TXT", "Dst/F/upper.txt", "new in folder"},
  };
  File("Src/upper.txt", "new");
  File("Src/F/a.txt");
  File("Src/F/upper.txt", "new in folder");
  File("Src/F/b.txt");
  for (const Case& c : cases) {
    File(c.shown, "old");
    File(c.hidden, "hidden");
  }
  Create();
  const TreeItem src = Open(u"Src");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Star(Find(c.entry, src));
    Press(src, kCopyKey);
    Focus(Find(u"Dst"));
    input.Press(kPasteKey).Press({VK_TSOFT1, platform::VK_RETURN});  // yes to the question
    input.Run();
    EXPECT_EQ(Content(c.shown), c.pasted);
    EXPECT_EQ(Content(c.hidden), "hidden");
    Star(Find(c.entry, src));  // off again
  }
}

// An entry is the file the listing named when the user marked it: a twin that shows in
// its place later is neither marked nor deselected nor deleted with it.
TEST_F(CaseTwinsTest, AnEntryStandsForTheExactNameTheUserMarked) {
  File("F/b.txt", "marked");
  Create();
  const TreeItem f = Open(u"F");
  Star(Find(u"b.txt", f));
  // A twin that sorts first appears on the host and takes the name's place in the tree.
  File("F/B.txt", "not marked");
  Press(f, kRefreshKey);
  ASSERT_EQ(Children(f), Paths{u"B.txt"});
  const TreeItem twin = Find(u"B.txt", f);
  EXPECT_FALSE(Marked(twin));
  EXPECT_EQ(SelectedPaths(), Paths{u"\\F\\b.txt"});

  Star(twin);
  EXPECT_EQ(SelectedPaths(), (Paths{u"\\F\\b.txt", u"\\F\\B.txt"}));
  Star(twin);
  EXPECT_FALSE(Marked(twin));
  EXPECT_EQ(SelectedPaths(), Paths{u"\\F\\b.txt"});

  MenuDeleteSelection();
  input.Press(VK_TSOFT1);
  input.Run();
  EXPECT_EQ(Listing(), (Strings{"F/", "F/B.txt"}));
  EXPECT_EQ(Content("F/B.txt"), "not marked");
  EXPECT_TRUE(frame->Selection().Empty());
}

// A subfolder whose entries cannot be looked at fails the copy or move with the paste's
// message for the folder, and a move then deletes nothing.
struct UnreadableCase {
  const char* name;
  std::uint32_t key;
  std::uint32_t message;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableFolderPasteTest : public CaseTwinsTest,
                                  public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFolderPasteTest, FailsWithThePastesMessage) {
  const UnreadableCase& c = GetParam();
  File("Src/F/a.txt", "a");
  File("Src/F/Locked/b.txt", "b");
  Folder("Dst");
  Create();
  const TreeItem src = Open(u"Src");
  Star(Find(u"F", src));
  Press(src, c.key);
  // Names can be read, but the entries cannot be looked at.
  ASSERT_EQ(chmod(Host("Src/F/Locked").c_str(), 0600), 0);
  {
    const testing_support::ScopedOwnerPermissions owner;
    ASSERT_TRUE(owner.Active());
    PressAndAnswer(Find(u"Dst"), kPasteKey, 1);
  }
  ASSERT_EQ(chmod(Host("Src/F/Locked").c_str(), 0755), 0);

  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(ShowsMessage(screens[0], c.message, u"\\Src\\F")) << screens[0];
  EXPECT_EQ(Content("Src/F/a.txt"), "a");
  EXPECT_EQ(Content("Src/F/Locked/b.txt"), "b");
  EXPECT_FALSE(Exists("Dst/F/Locked/b.txt"));
  EXPECT_EQ(SelectedPaths(), Paths{u"\\Src\\F"});
}

INSTANTIATE_TEST_SUITE_P(Modes, UnreadableFolderPasteTest,
                         ::testing::Values(UnreadableCase{"Copy", kCopyKey, kStrCopyFolderFailed},
                                           UnreadableCase{"Cut", kCutKey, kStrMoveFolderFailed}),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ferrolind
