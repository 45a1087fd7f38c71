// Paste never loses data: a source and a target that overlap are refused before anything
// is written, a vanished source leaves nothing behind, read-only files copy with their
// attributes and no temporary file, and a card taken out during a question ends nothing
// badly.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "fileops/FileOpsFixture.h"
#include "fileops/PasteCommands.h"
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
constexpr std::uint32_t kShortcutKey = platform::VK_0 + 4;

class PasteSafetyTest : public testing_support::FileOpsFixture {
 protected:
  void Press(TreeItem item, std::uint32_t key) {
    Focus(item);
    input.Press(key);
    input.Run();
  }
  // Pastes onto `item`, keeping the screen of every message or question in `screens` and
  // answering it with the left soft key.
  void PasteOnto(TreeItem item, int answers, std::uint32_t key = kPasteKey) {
    Focus(item);
    input.Press(key);
    for (int i = 0; i < answers; ++i) {
      Capture();
      input.Press(VK_TSOFT1);
    }
    input.Run();
  }
  // The device path of a host-style path below the root ("F/r.txt").
  static std::u16string DevicePath(const std::string& path) {
    std::u16string device = u"\\" + platform::FromUtf8(path);
    std::ranges::replace(device, u'/', u'\\');
    return device;
  }
  std::uint32_t Attributes(std::u16string_view path) {
    std::uint32_t attributes = 0;
    EXPECT_EQ(platform::Files().GetAttributes(path, &attributes), platform::kSuccess);
    return attributes;
  }
};

// A folder merged into a folder that holds it would copy it onto itself and then delete
// what it merged into; pasted inside itself it would never end.
struct OverlapCase {
  const char* name;
  std::uint32_t clipboardKey;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class OverlapTest : public PasteSafetyTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, AFolderMergedIntoItsOwnAncestorIsRefusedBeforeAnythingIsWritten) {
  File("A/A/A/deep.txt", "deep");
  File("A/A/mid.txt", "mid");
  File("A/top.txt", "top");
  File("z.txt", "z");
  Create();
  const TreeItem a = Open(u"A");
  Star(Find(u"A", a));
  Press(a, GetParam().clipboardKey);
  const Strings before = Listing();

  PasteOnto(Find(u"z.txt"), 1);
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(ShowsMessage(screens[0], kStrPasteWithinItself)) << screens[0];
  EXPECT_FALSE(ShowsMessage(screens[0], kStrFolderExistsOverwrite, u"\\A")) << screens[0];
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(Content("A/A/A/deep.txt"), "deep");
  EXPECT_EQ(SelectedPaths(), Paths{u"\\A\\A"});
  EXPECT_TRUE(input.Done());
}

// The folder renamed on the host behind the program's back: the entry is spelled as it
// was, and only the items themselves tell that the destination lies inside it.
TEST_P(OverlapTest, ADestinationInsideTheEntryUnderAnotherSpellingIsRefused) {
  File("Docs/Sub/b.txt", "b");
  Create();
  const TreeItem docs = Open(u"Docs");
  Star(Find(u"Sub", docs));
  Press(docs, GetParam().clipboardKey);
  std::filesystem::rename(Host("Docs"), Host("DOCS"));
  Tree().Expand(docs, platform::TVE_COLLAPSE);
  Focus(docs);
  Command(kCmdRefreshFolder);  // of the top level, a collapsed folder's
  const TreeItem renamed = Open(u"DOCS");
  ASSERT_NE(renamed, platform::kNoTreeItem);
  const TreeItem sub = Open(u"Sub", renamed);
  ASSERT_NE(sub, platform::kNoTreeItem);
  const Strings before = Listing();

  PasteOnto(Find(u"b.txt", sub), 1);
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(ShowsMessage(screens[0], kStrPasteWithinItself)) << screens[0];
  EXPECT_EQ(Listing(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, OverlapTest,
                         ::testing::Values(OverlapCase{"Cut", kCutKey}, OverlapCase{"Copy", kCopyKey}),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

// Should the folder being written turn up inside the source, the copy passes it by
// instead of copying its own output into itself without end.
TEST_F(PasteSafetyTest, AFolderCopyNeverDescendsIntoItsOwnOutput) {
  File("Docs/a.txt", "a");
  File("Docs/Sub/b.txt", "b");
  Create();
  EXPECT_TRUE(PasteCommands(*frame).CopyFolderTree(u"\\Docs", u"\\DOCS\\Out"));
  EXPECT_EQ(Listing(), (Strings{"Docs/", "Docs/Out/", "Docs/Out/Sub/", "Docs/Out/Sub/b.txt", "Docs/Out/a.txt",
                                "Docs/Sub/", "Docs/Sub/b.txt", "Docs/a.txt"}));
}

// An entry whose item went away meanwhile: the paste reports it and creates nothing.
struct VanishedCase {
  const char* name;
  const char* entry;  // below Src
  std::uint32_t clipboardKey;
  std::uint32_t message;
};

void PrintTo(const VanishedCase& c, std::ostream* os) { *os << c.name; }

class VanishedSourceTest : public PasteSafetyTest, public ::testing::WithParamInterface<VanishedCase> {};

TEST_P(VanishedSourceTest, LeavesNothingAtTheDestination) {
  const VanishedCase& c = GetParam();
  File("Src/F/a.txt");
  File("Src/g.txt");
  Folder("Dst");
  Create();
  const TreeItem src = Open(u"Src");
  const std::u16string name = platform::FromUtf8(c.entry);
  Star(Find(name, src));
  Press(src, c.clipboardKey);
  std::filesystem::remove_all(Host(std::string("Src/") + c.entry));

  PasteOnto(Find(u"Dst"), 1);
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(ShowsMessage(screens[0], c.message, u"\\Src\\" + name)) << screens[0];
  EXPECT_EQ(Names("Dst"), Strings{});
}

INSTANTIATE_TEST_SUITE_P(Cases, VanishedSourceTest,
                         ::testing::Values(VanishedCase{"CopiedFolder", "F", kCopyKey, kStrCopyFolderFailed},
                                           VanishedCase{"CutFolder", "F", kCutKey, kStrMoveFolderFailed},
                                           VanishedCase{"CopiedFile", "g.txt", kCopyKey, kStrCopyFileFailed},
                                           VanishedCase{"CutFile", "g.txt", kCutKey, kStrMoveFileFailed}),
                         [](const ::testing::TestParamInfo<VanishedCase>& info) { return info.param.name; });

// A read-only file copies with its attribute and leaves no temporary file. A move copies
// it too; the source cannot be deleted, which the messages say, and both stay.
struct ReadOnlyCase {
  const char* name;
  const char* entry;  // below Src; the read-only file is Src/F/r.txt or Src/r.txt
  const char* file;   // the read-only file, below Src
  std::uint32_t clipboardKey;
  std::vector<std::uint32_t> messages;  // with the path each names
  std::vector<std::u16string> named;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyPasteTest : public PasteSafetyTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyPasteTest, CopiesWithTheAttributeAndNoTemporaryFile) {
  const ReadOnlyCase& c = GetParam();
  File("Src/r.txt", "read only");
  File("Src/F/r.txt", "read only");
  File("Src/F/w.txt", "writable");
  Folder("Dst");
  const std::u16string file = DevicePath(std::string("Src/") + c.file);
  ASSERT_EQ(platform::Files().SetAttributes(file, platform::kAttrReadOnly), platform::kSuccess);
  Create();
  const TreeItem src = Open(u"Src");
  const std::u16string entry = platform::FromUtf8(c.entry);
  Star(Find(entry, src));
  Press(src, c.clipboardKey);

  PasteOnto(Find(u"Dst"), static_cast<int>(c.messages.size()));
  ASSERT_EQ(screens.size(), c.messages.size());
  for (std::size_t i = 0; i < screens.size(); ++i)
    EXPECT_TRUE(ShowsMessage(screens[i], c.messages[i], c.named[i])) << screens[i];

  const std::u16string copy = DevicePath(std::string("Dst/") + c.file);
  EXPECT_EQ(Content("Dst/" + std::string(c.file)), "read only");
  EXPECT_NE(Attributes(copy) & platform::kAttrReadOnly, 0u);
  for (const std::string& path : Listing()) EXPECT_EQ(path.find("~fl"), std::string::npos) << path;
  // The source stays whole, and so does its entry.
  EXPECT_EQ(Content("Src/" + std::string(c.file)), "read only");
  EXPECT_EQ(SelectedPaths(), Paths{u"\\Src\\" + entry});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyPasteTest,
    ::testing::Values(
        ReadOnlyCase{"CopiedFile", "r.txt", "r.txt", kCopyKey, {}, {}},
        ReadOnlyCase{"CopiedFolder", "F", "F/r.txt", kCopyKey, {}, {}},
        ReadOnlyCase{"MovedFile", "r.txt", "r.txt", kCutKey, {kStrMovedButNotDeleted}, {u"\\Src\\r.txt"}},
        ReadOnlyCase{"MovedFolder",
                     "F",
                     "F/r.txt",
                     kCutKey,
                     {kStrDeleteFileFailed, kStrMovedButNotDeleted},
                     {u"\\Src\\F\\r.txt", u"\\Src\\F"}}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

// A card taken out while the overwrite question waits takes its entries with it: the
// run goes on without them and writes nothing of theirs.
struct CardOutCase {
  const char* name;
  std::uint32_t clipboardKey;
  std::uint32_t pasteKey;
  const char* existing;  // at the destination, so that the first entry is asked about
};

void PrintTo(const CardOutCase& c, std::ostream* os) { *os << c.name; }

class CardOutDuringQuestionTest : public PasteSafetyTest,
                                  public ::testing::WithParamInterface<CardOutCase> {};

TEST_P(CardOutDuringQuestionTest, TheRunSkipsTheEntriesThatWent) {
  const CardOutCase& c = GetParam();
  testing_support::ScratchFolder card;
  std::ofstream(card.Path() / "a.txt") << "card a";
  std::ofstream(card.Path() / "b.txt") << "card b";
  File(std::string("Dst/") + c.existing, "old");
  Create();
  ASSERT_EQ(platform::StorageCards::Insert(u"SD", card.Path()), platform::kSuccess);
  desktop.PumpUntilIdle();
  const TreeItem sd = Open(u"SD");
  Star(Find(u"a.txt", sd));
  Star(Find(u"b.txt", sd));
  Press(sd, c.clipboardKey);
  const TreeItem dst = Find(u"Dst");

  Focus(dst);
  input.Press(c.pasteKey);
  Capture();
  input.Then([] { ASSERT_EQ(platform::StorageCards::Remove(u"SD"), platform::kSuccess); });
  input.Press(VK_TSOFT1).Press(platform::VK_RETURN);  // yes, to the question still up
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(ShowsMessage(screens[0], kStrFileExistsOverwrite, u"\\Dst\\" + platform::FromUtf8(c.existing)))
      << screens[0];
  EXPECT_EQ(Names("Dst"), Strings{c.existing});
  EXPECT_EQ(Content(std::string("Dst/") + c.existing), "old");
  EXPECT_TRUE(frame->Selection().Empty());
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::None);
  EXPECT_TRUE(input.Done());
}

INSTANTIATE_TEST_SUITE_P(Cases, CardOutDuringQuestionTest,
                         ::testing::Values(CardOutCase{"Paste", kCopyKey, kPasteKey, "b.txt"},
                                           CardOutCase{"PasteCut", kCutKey, kPasteKey, "b.txt"},
                                           CardOutCase{"PasteShortcut", kCopyKey, kShortcutKey, "b.txt.lnk"}),
                         [](const ::testing::TestParamInfo<CardOutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ferrolind
