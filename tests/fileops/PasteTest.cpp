#include "fileops/PasteCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "platform/shell/Shortcut.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "resources/it/ItalianResources.h"
#include "support/MainFrameFixture.h"
#include "support/ScopedFaultInjector.h"
#include "util/FormatText.h"
#include "util/PathText.h"

namespace ferrolind {
namespace {

using platform::TreeItem;
using platform::VK_DOWN;
using platform::VK_RETURN;
using platform::VK_TSOFT1;
using platform::VK_TSOFT2;
constexpr std::uint32_t kCopyKey = platform::VK_0 + 2;
constexpr std::uint32_t kCutKey = platform::VK_0 + 1;
constexpr std::uint32_t kPasteKey = platform::VK_0 + 3;
constexpr std::uint32_t kShortcutKey = platform::VK_0 + 4;

// A disk that fills after the first megabyte of any write.
platform::ErrorCode DiskFullAfterOneMegabyte(platform::FaultPoint point, std::u16string_view,
                                             std::uint64_t offset) {
  return point == platform::FaultPoint::Write && offset >= (1u << 20) ? platform::kErrorDiskFull
                                                                      : platform::kSuccess;
}

class PasteTest : public testing_support::MainFrameFixture {
 protected:
  int CountNamed(std::u16string_view name, TreeItem parent) {
    return static_cast<int>(std::ranges::count(Children(parent), name));
  }
  // Focuses `item` and presses `key`, then the answers.
  void PressOn(TreeItem item, std::uint32_t key, std::vector<std::uint32_t> answers = {}) {
    Tree().SelectItem(item);
    input.Press(key).Press(answers);
    input.Run();
  }
  // The text screen whenever a message or question is up, before it is answered.
  void CaptureBefore(std::vector<std::string>* screens, std::vector<std::uint32_t> answerKeys) {
    input.Then([this, screens] { screens->push_back(ScreenText()); });
    input.Press(answerKeys);
  }
  static std::string Text(std::uint32_t id, std::u16string_view path) {
    return platform::ToUtf8(FormatText(LoadString(id), {path}));
  }
};

// ResolvePasteName over one entry, with the question answered by keys where it is asked.
TEST_F(PasteTest, ResolvePasteNameTable) {
  File("Src/a.txt");
  File("Src/Kopie a.txt");
  File("Src/Zkratka k a.txt.lnk");
  File("Src/Sub/x.txt");
  File("Dst/a.txt");
  File("Dst/Sub/y.txt");
  File("Dst/b.txt.lnk");
  File("Src/b.txt");
  Create();
  struct Case {
    const char* name;
    std::u16string entry;
    ItemKind kind;
    ClipboardMode mode;
    bool shortcut;
    std::u16string destination;
    bool yesBefore, noBefore;
    std::vector<std::uint32_t> answer;  // empty: no question may appear
    CollisionResult result;
    std::u16string newName;
    bool yesAfter, noAfter;
    std::uint32_t question;  // the string asked with, 0 when none
    // clang-format off
  } cases[] = {
      {"copy into its own folder accumulates the prefix", u"\\Src\\a.txt", ItemKind::File,
       ClipboardMode::Copy, false, u"\\Src", false, false, {}, CollisionResult::Proceed,
       u"Kopie Kopie a.txt", false, false, 0},
      {"own folder ignores case", u"\\Src\\b.txt", ItemKind::File, ClipboardMode::Copy, false,
       u"\\SRC", false, false, {}, CollisionResult::Proceed, u"Kopie b.txt", false, false, 0},
      {"a shortcut in its own folder tests the .lnk name", u"\\Src\\a.txt", ItemKind::File,
       ClipboardMode::Copy, true, u"\\Src", false, false, {}, CollisionResult::Proceed,
       u"Zkratka k Zkratka k a.txt", false, false, 0},
      {"cut into its own folder", u"\\Src\\a.txt", ItemKind::File, ClipboardMode::Cut, false,
       u"\\Src", false, false, {}, CollisionResult::SameFolder, u"a.txt", false, false, 0},
      {"a free name elsewhere", u"\\Src\\b.txt", ItemKind::File, ClipboardMode::Copy, false,
       u"\\Dst", false, false, {}, CollisionResult::Proceed, u"b.txt", false, false, 0},
      {"Ano", u"\\Src\\a.txt", ItemKind::File, ClipboardMode::Copy, false, u"\\Dst", false, false,
       {VK_TSOFT1, VK_RETURN}, CollisionResult::Overwrite, u"a.txt", false, false, kStrFileExistsOverwrite},
      {"Ano všem", u"\\Src\\a.txt", ItemKind::File, ClipboardMode::Cut, false, u"\\Dst", false, false,
       {VK_TSOFT1, VK_DOWN, VK_RETURN}, CollisionResult::Overwrite, u"a.txt", true, false,
       kStrFileExistsOverwrite},
      {"Ne", u"\\Src\\a.txt", ItemKind::File, ClipboardMode::Copy, false, u"\\Dst", false, false,
       {VK_TSOFT2, VK_RETURN}, CollisionResult::Skip, u"a.txt", false, false, kStrFileExistsOverwrite},
      {"Ne všem on a folder", u"\\Src\\Sub", ItemKind::Folder, ClipboardMode::Copy, false, u"\\Dst",
       false, false, {VK_TSOFT2, VK_DOWN, VK_RETURN}, CollisionResult::Skip, u"Sub", false, true,
       kStrFolderExistsOverwrite},
      {"yes to all answers without asking", u"\\Src\\a.txt", ItemKind::File, ClipboardMode::Copy,
       false, u"\\Dst", true, false, {}, CollisionResult::Overwrite, u"a.txt", true, false, 0},
      {"no to all answers without asking", u"\\Src\\a.txt", ItemKind::File, ClipboardMode::Copy,
       false, u"\\Dst", false, true, {}, CollisionResult::Skip, u"a.txt", false, true, 0},
      {"no to all wins over yes to all", u"\\Src\\Sub", ItemKind::Folder, ClipboardMode::Cut, false,
       u"\\Dst", true, true, {}, CollisionResult::Skip, u"Sub", true, true, 0},
      {"a shortcut elsewhere tests the .lnk name", u"\\Src\\a.txt", ItemKind::File,
       ClipboardMode::Copy, true, u"\\Dst", false, false, {}, CollisionResult::Proceed, u"a.txt",
       false, false, 0},
      {"an existing shortcut is asked about as a file", u"\\Src\\b.txt", ItemKind::File,
       ClipboardMode::Copy, true, u"\\Dst", false, false, {VK_TSOFT1, VK_RETURN},
       CollisionResult::Overwrite, u"b.txt", false, false, kStrFileExistsOverwrite},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->Selection().Clear();
    frame->Selection().Append({c.entry, platform::kNoTreeItem, c.kind});
    frame->Selection().SetMode(c.mode);
    std::vector<std::string> screens;
    if (!c.answer.empty()) CaptureBefore(&screens, c.answer);
    bool yes = c.yesBefore;
    bool no = c.noBefore;
    const PasteName name =
        PasteCommands(*frame).ResolvePasteName(frame->Selection().At(0), c.shortcut, c.destination, yes, no);
    EXPECT_EQ(name.result, c.result);
    EXPECT_EQ(name.name, c.newName);
    EXPECT_TRUE(PathEquals(name.sourceFolder, ParentPathOf(c.entry)));
    EXPECT_EQ(yes, c.yesAfter);
    EXPECT_EQ(no, c.noAfter);
    EXPECT_TRUE(input.Done());
    ASSERT_EQ(screens.size(), c.question ? 1u : 0u);
    if (c.question) {
      const std::u16string target = JoinPath(c.destination, c.newName + (c.shortcut ? u".lnk" : u""));
      EXPECT_NE(screens[0].find(Text(c.question, target)), std::string::npos) << screens[0];
    }
  }
}

TEST_F(PasteTest, CopyIntoItsOwnFolderTwiceMakesTwoPrefixedCopies) {
  File("Docs/a.txt", "data");
  Create();
  const TreeItem docs = Open(u"Docs");
  Star(Find(u"a.txt", docs));
  PressOn(Find(u"a.txt", docs), kCopyKey);
  PressOn(Find(u"a.txt", docs), kPasteKey);
  PressOn(Find(u"a.txt", docs), kPasteKey);
  EXPECT_EQ(Content("Docs/Kopie a.txt"), "data");
  EXPECT_EQ(Content("Docs/Kopie Kopie a.txt"), "data");
  EXPECT_EQ(Names("Docs"), (std::vector<std::string>{"Kopie Kopie a.txt", "Kopie a.txt", "a.txt"}));
  EXPECT_NE(Find(u"Kopie Kopie a.txt", docs), platform::kNoTreeItem);
  // A copy leaves the selection and the mode as they were.
  EXPECT_EQ(frame->Selection().Count(), 1u);
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::Copy);
  EXPECT_FALSE(desktop.WaitCursor());
}

TEST_F(PasteTest, CutIntoItsOwnFolderShowsStringThirtyAndStops) {
  File("Docs/a.txt");
  File("Other/b.txt");
  Create();
  const TreeItem docs = Open(u"Docs");
  const TreeItem other = Open(u"Other");
  Star(Find(u"b.txt", other));
  Star(Find(u"a.txt", docs));  // the last entry goes first
  PressOn(docs, kCutKey);
  std::vector<std::string> screens;
  Tree().SelectItem(docs);
  input.Press(kPasteKey);
  CaptureBefore(&screens, {VK_TSOFT1});
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find(platform::ToUtf8(LoadString(kStrSourceEqualsDestination))), std::string::npos);
  EXPECT_TRUE(Exists("Docs/a.txt"));
  EXPECT_TRUE(Exists("Other/b.txt"));  // not reached
  EXPECT_FALSE(Exists("Docs/b.txt"));
  EXPECT_EQ(frame->Selection().Count(), 2u);
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::Cut);
}

TEST_F(PasteTest, AnAllAnswerSettlesTheSecondConflictWithoutAsking) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> answer;
    const char* result;
    // clang-format off
  } cases[] = {
      {"Ano všem", {VK_TSOFT1, VK_DOWN, VK_RETURN}, "new"},
      {"Ne všem", {VK_TSOFT2, VK_DOWN, VK_RETURN}, "old"},
  };
  // clang-format on
  // One folder pair per case: the run's flags must not outlive it.
  for (const std::string n : {"0", "1"}) {
    File("Src" + n + "/a.txt", "new");
    File("Src" + n + "/b.txt", "new");
    File("Dst" + n + "/a.txt", "old");
    File("Dst" + n + "/b.txt", "old");
  }
  Create();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string n = std::to_string(i);
    const std::u16string n16 = platform::FromUtf8(n);
    if (!frame->Selection().Empty()) PressOn(Find(u"Src" + n16), platform::VK_TPOUND);
    const TreeItem src = Open(u"Src" + n16);
    Star(Find(u"a.txt", src));
    Star(Find(u"b.txt", src));
    std::vector<std::string> screens;
    PressOn(src, kCopyKey);
    Tree().SelectItem(Find(u"Dst" + n16));
    input.Press(kPasteKey);
    CaptureBefore(&screens, c.answer);
    input.Run();  // a second question would find no answer and fail the test
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_NE(screens[0].find(Text(kStrFileExistsOverwrite, u"\\Dst" + n16 + u"\\b.txt")), std::string::npos)
        << screens[0];
    EXPECT_EQ(Content("Dst" + n + "/a.txt"), c.result);
    EXPECT_EQ(Content("Dst" + n + "/b.txt"), c.result);
    EXPECT_EQ(Names("Dst" + n), (std::vector<std::string>{"a.txt", "b.txt"}));
  }
}

// Back on the question is the user backing out: the target keeps its content and, in
// Cut mode, the source stays, with the question box and with the Yes/No box alike.
struct BackCase {
  const char* name;
  bool italian;
  std::uint32_t clipboardKey;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackOnTheQuestionTest : public PasteTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackOnTheQuestionTest, OverwritesNothing) {
  if (GetParam().italian) SetActiveResources(&ItalianResources());
  File("Src/a.txt", "new");
  File("Dst/a.txt", "old");
  Create();
  const TreeItem src = Open(u"Src");
  Star(Find(u"a.txt", src));
  PressOn(src, GetParam().clipboardKey);
  std::vector<std::string> screens;
  Tree().SelectItem(Find(u"Dst"));
  input.Press(kPasteKey);
  CaptureBefore(&screens, {platform::VK_TBACK});
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find(Text(kStrFileExistsOverwrite, u"\\Dst\\a.txt")), std::string::npos) << screens[0];
  EXPECT_EQ(Content("Dst/a.txt"), "old");
  EXPECT_EQ(Content("Src/a.txt"), "new");
  EXPECT_EQ(Names("Dst"), (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(SelectedPaths(), std::vector<std::u16string>{u"\\Src\\a.txt"});
}

INSTANTIATE_TEST_SUITE_P(Boxes, BackOnTheQuestionTest,
                         ::testing::Values(BackCase{"QuestionBoxCopy", false, kCopyKey},
                                           BackCase{"QuestionBoxCut", false, kCutKey},
                                           BackCase{"YesNoBoxCopy", true, kCopyKey},
                                           BackCase{"YesNoBoxCut", true, kCutKey}),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return info.param.name; });

TEST_F(PasteTest, ACutFolderMovesIntoAnExpandedFolderAndLeavesTheSelection) {
  File("Src/Docs/a.txt", "a");
  File("Src/Docs/Sub/b.txt", "b");
  File("Src/keep.txt");
  File("Dst/x.txt");
  Create();
  const TreeItem src = Open(u"Src");
  const TreeItem dst = Open(u"Dst");
  Star(Find(u"Docs", src));
  PressOn(src, kCutKey);
  PressOn(Find(u"x.txt", dst), kPasteKey);  // a file's folder is the destination

  EXPECT_EQ(Content("Dst/Docs/a.txt"), "a");
  EXPECT_EQ(Content("Dst/Docs/Sub/b.txt"), "b");
  EXPECT_FALSE(Exists("Src/Docs"));
  EXPECT_EQ(Names("Dst"), (std::vector<std::string>{"Docs", "x.txt"}));
  EXPECT_EQ(Find(u"Docs", src), platform::kNoTreeItem);
  EXPECT_NE(Find(u"keep.txt", src), platform::kNoTreeItem);
  EXPECT_EQ(CountNamed(u"Docs", dst), 1);
  EXPECT_TRUE(frame->Selection().Empty());
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::None);
  EXPECT_FALSE(frame->EditPopup()->IsItemEnabled(kCmdPasteSelection));
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("Stav: 0 | 0 | 0 Byte"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Docs"), std::string::npos) << screen;
}

TEST_F(PasteTest, OverwritingAFolderMergesTheTrees) {
  File("Src/F/a.txt", "new");
  File("Src/F/c.txt", "c");
  File("Src/F/In/d.txt", "d");
  File("Dst/F/a.txt", "old");
  File("Dst/F/b.txt", "b");
  Create();
  const TreeItem src = Open(u"Src");
  const TreeItem dst = Open(u"Dst");
  const TreeItem shown = Open(u"F", dst);
  Star(Find(u"F", src));
  PressOn(src, kCopyKey);
  std::vector<std::string> screens;
  Tree().SelectItem(dst);
  input.Press(kPasteKey);
  CaptureBefore(&screens, {VK_TSOFT1, VK_RETURN});
  input.Run();
  ASSERT_EQ(screens.size(), 1u);  // one question for the entry, none per file
  EXPECT_NE(screens[0].find(Text(kStrFolderExistsOverwrite, u"\\Dst\\F")), std::string::npos);
  EXPECT_EQ(Content("Dst/F/a.txt"), "new");
  EXPECT_EQ(Content("Dst/F/b.txt"), "b");
  EXPECT_EQ(Content("Dst/F/c.txt"), "c");
  EXPECT_EQ(Content("Dst/F/In/d.txt"), "d");
  EXPECT_EQ(Names("Dst/F"), (std::vector<std::string>{"In", "a.txt", "b.txt", "c.txt"}));
  // The open folder lists the new items once and the replaced one still once.
  EXPECT_EQ(CountNamed(u"c.txt", shown), 1);
  EXPECT_EQ(CountNamed(u"In", shown), 1);
  EXPECT_EQ(CountNamed(u"a.txt", shown), 1);
  EXPECT_EQ(CountNamed(u"F", dst), 1);
  EXPECT_EQ(Content("Src/F/a.txt"), "new");
}

TEST_F(PasteTest, ShortcutsAreWrittenInThePhonesFormat) {
  File("My Documents/a.txt");
  File("My Documents/Čtení.txt");
  File("Links/z.txt");  // so that the folder can be shown open
  Create();
  const TreeItem docs = Open(u"My Documents");
  const TreeItem links = Open(u"Links");
  Star(Find(u"a.txt", docs));
  Star(Find(u"Čtení.txt", docs));
  PressOn(docs, kCopyKey);
  PressOn(links, kShortcutKey);
  EXPECT_EQ(Content("Links/a.txt.lnk"), "21#\"\\My Documents\\a.txt\"");
  // Non-ASCII targets are UTF-8; the count is of characters.
  EXPECT_EQ(Content("Links/Čtení.txt.lnk"), "25#\"\\My Documents\\Čtení.txt\"");
  std::u16string target;
  ASSERT_TRUE(platform::ReadShortcut(u"\\Links\\Čtení.txt.lnk", &target));
  EXPECT_EQ(target, u"\"\\My Documents\\Čtení.txt\"");
  EXPECT_NE(Find(u"a.txt.lnk", links), platform::kNoTreeItem);

  // In the entries' own folder the names get the shortcut prefix.
  PressOn(docs, kShortcutKey);
  EXPECT_EQ(Content("My Documents/Zkratka k a.txt.lnk"), "21#\"\\My Documents\\a.txt\"");
  EXPECT_TRUE(Exists("My Documents/Zkratka k Čtení.txt.lnk"));
  EXPECT_NE(Find(u"Zkratka k a.txt.lnk", docs), platform::kNoTreeItem);
  // The set stays for pasting shortcuts elsewhere.
  EXPECT_EQ(frame->Selection().Count(), 2u);
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::Copy);
}

TEST_F(PasteTest, AnExistingShortcutIsKeptOnNoAndReplacedOnYes) {
  File("Docs/a.txt");
  File("Links/a.txt.lnk", "old shortcut");
  Create();
  const TreeItem docs = Open(u"Docs");
  const TreeItem links = Open(u"Links");
  Star(Find(u"a.txt", docs));
  PressOn(docs, kCopyKey);
  PressOn(links, kShortcutKey, {VK_TSOFT2, VK_RETURN});
  EXPECT_EQ(Content("Links/a.txt.lnk"), "old shortcut");
  PressOn(links, kShortcutKey, {VK_TSOFT1, VK_RETURN});
  EXPECT_EQ(Content("Links/a.txt.lnk"), "13#\"\\Docs\\a.txt\"");
  EXPECT_EQ(Names("Links"), (std::vector<std::string>{"a.txt.lnk"}));
  EXPECT_EQ(CountNamed(u"a.txt.lnk", links), 1);
}

TEST_F(PasteTest, ShortcutsAreNotPastedInCutMode) {
  File("Docs/a.txt");
  Folder("Links");
  Create();
  const TreeItem docs = Open(u"Docs");
  Star(Find(u"a.txt", docs));
  PressOn(docs, kCutKey);
  EXPECT_FALSE(frame->EditPopup()->IsItemEnabled(kCmdPasteShortcuts));
  desktop.SendMessage(frame->Handle(), platform::WM_COMMAND, kCmdPasteShortcuts);
  PressOn(Find(u"Links"), kShortcutKey);
  EXPECT_TRUE(Names("Links").empty());
}

// A copy that fails part-way keeps what was there and leaves no partial file.
TEST_F(PasteTest, AFailedCopyKeepsTheOldTargetAndTheSource) {
  struct Case {
    const char* name;
    std::uint32_t modeKey;
    bool targetExists;
    std::uint32_t message;
    // clang-format off
  } cases[] = {
      {"copy over a file", kCopyKey, true, kStrCopyFileFailed},
      {"copy to a new name", kCopyKey, false, kStrCopyFileFailed},
      {"move over a file", kCutKey, true, kStrMoveFileFailed},
      {"move to a new name", kCutKey, false, kStrMoveFileFailed},
  };
  // clang-format on
  const std::string big(3 << 20, 'n');
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i);
    File("Src" + n + "/a.txt", big);
    Folder("Dst" + n);
    if (cases[i].targetExists) File("Dst" + n + "/a.txt", "old contents");
  }
  Create();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string n = std::to_string(i);
    const std::u16string n16 = platform::FromUtf8(n);
    if (!frame->Selection().Empty()) PressOn(Find(u"Src" + n16), platform::VK_TPOUND);
    const TreeItem src = Open(u"Src" + n16);
    Star(Find(u"a.txt", src));
    PressOn(src, c.modeKey);
    std::vector<std::string> screens;
    {
      // The disk fills after the first megabyte of any write.
      const testing_support::ScopedFaultInjector full(device.Get().Files(), DiskFullAfterOneMegabyte);
      Tree().SelectItem(Find(u"Dst" + n16));
      input.Press(kPasteKey);
      if (c.targetExists) input.Press(VK_TSOFT1).Press(VK_RETURN);
      CaptureBefore(&screens, {VK_TSOFT1});
      input.Run();
    }

    ASSERT_EQ(screens.size(), 1u);
    const std::u16string source = u"\\Src" + n16 + u"\\a.txt";
    EXPECT_NE(screens[0].find(Text(c.message, source)), std::string::npos) << screens[0];
    EXPECT_EQ(Names("Dst" + n),
              c.targetExists ? std::vector<std::string>{"a.txt"} : std::vector<std::string>{});
    if (c.targetExists) EXPECT_EQ(Content("Dst" + n + "/a.txt"), "old contents");
    EXPECT_EQ(Content("Src" + n + "/a.txt").size(), big.size());
    EXPECT_EQ(frame->Selection().Count(), 1u);
  }
}

TEST_F(PasteTest, AFailureInsideAFolderShowsBothMessagesAndLeavesNoTemporaryFile) {
  File("Src/F/a.txt", std::string(2 << 20, 'n'));
  File("Dst/F/a.txt", "old contents");
  Create();
  const TreeItem src = Open(u"Src");
  Star(Find(u"F", src));
  PressOn(src, kCutKey);
  std::vector<std::string> screens;
  {
    const testing_support::ScopedFaultInjector full(device.Get().Files(), DiskFullAfterOneMegabyte);
    Tree().SelectItem(Find(u"Dst"));
    input.Press(kPasteKey).Press(VK_TSOFT1).Press(VK_RETURN);
    CaptureBefore(&screens, {VK_TSOFT1});
    CaptureBefore(&screens, {VK_TSOFT1});
    input.Run();
  }
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_NE(screens[0].find(Text(kStrCopyFileFailed, u"\\Src\\F\\a.txt")), std::string::npos) << screens[0];
  EXPECT_NE(screens[1].find(Text(kStrMoveFolderFailed, u"\\Src\\F")), std::string::npos) << screens[1];
  EXPECT_EQ(Content("Dst/F/a.txt"), "old contents");
  EXPECT_EQ(Names("Dst/F"), (std::vector<std::string>{"a.txt"}));
  EXPECT_TRUE(Exists("Src/F/a.txt"));
}

TEST_F(PasteTest, AReadOnlyTargetIsRefusedAndKept) {
  File("Src/a.txt", "new");
  File("Dst/a.txt", "old");
  ASSERT_EQ(platform::Files().SetAttributes(u"\\Dst\\a.txt", platform::kAttrReadOnly), platform::kSuccess);
  Create();
  const TreeItem src = Open(u"Src");
  Star(Find(u"a.txt", src));
  PressOn(src, kCutKey);
  std::vector<std::string> screens;
  Tree().SelectItem(Find(u"Dst"));
  input.Press(kPasteKey).Press(VK_TSOFT1).Press(VK_RETURN);
  CaptureBefore(&screens, {VK_TSOFT1});
  input.Run();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find(Text(kStrMoveFileFailed, u"\\Src\\a.txt")), std::string::npos);
  EXPECT_EQ(Content("Dst/a.txt"), "old");
  EXPECT_EQ(Content("Src/a.txt"), "new");
  EXPECT_EQ(Names("Dst"), (std::vector<std::string>{"a.txt"}));
}

// The wait cursor is up while files are copied; every question and message is shown
// with the normal cursor, and the run ends with the normal cursor.
TEST_F(PasteTest, TheNormalCursorShowsForEveryQuestionAndMessage) {
  File("Src/a.txt", "new a");
  File("Src/b.txt", "new b");
  File("Dst/a.txt", "old a");
  File("Dst/b.txt", "old b");
  ASSERT_EQ(platform::Files().SetAttributes(u"\\Dst\\a.txt", platform::kAttrReadOnly), platform::kSuccess);
  Create();
  const TreeItem src = Open(u"Src");
  Star(Find(u"a.txt", src));
  Star(Find(u"b.txt", src));
  PressOn(src, kCopyKey);

  std::vector<bool> whileCopying;
  std::vector<std::string> screens;
  {
    const testing_support::ScopedFaultInjector watch(
        device.Get().Files(), [&](platform::FaultPoint point, std::u16string_view, std::uint64_t) {
          if (point == platform::FaultPoint::Copy || point == platform::FaultPoint::Replace)
            whileCopying.push_back(desktop.WaitCursor());
          return platform::kSuccess;
        });
    Tree().SelectItem(Find(u"Dst"));
    input.Press(kPasteKey);
    // b.txt goes first and is overwritten; a.txt is to be overwritten too, but it is
    // read-only, which the message says.
    CaptureBefore(&screens, {VK_TSOFT1, VK_RETURN});
    CaptureBefore(&screens, {VK_TSOFT1, VK_RETURN});
    CaptureBefore(&screens, {VK_TSOFT1});
    input.Run();
  }

  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(screens[0].find(Text(kStrFileExistsOverwrite, u"\\Dst\\b.txt")), std::string::npos) << screens[0];
  EXPECT_NE(screens[1].find(Text(kStrFileExistsOverwrite, u"\\Dst\\a.txt")), std::string::npos) << screens[1];
  EXPECT_NE(screens[2].find(Text(kStrCopyFileFailed, u"\\Src\\a.txt")), std::string::npos) << screens[2];
  for (const std::string& screen : screens) EXPECT_EQ(screen.find("[wait]"), std::string::npos) << screen;
  // The copy of b.txt and its replace, and the copy of a.txt that its target refuses.
  EXPECT_EQ(whileCopying, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(desktop.WaitCursor());
  EXPECT_EQ(Content("Dst/b.txt"), "new b");
  EXPECT_EQ(Content("Dst/a.txt"), "old a");
  EXPECT_EQ(Names("Dst"), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(PasteTest, WithoutAQuestionBoxTheItalianSetAsksYesOrNo) {
  SetActiveResources(&ItalianResources());
  File("Src/a.txt", "new");
  File("Src/F/b.txt", "new");
  File("Dst/a.txt", "old");
  File("Dst/F/b.txt", "old");
  Create();
  const TreeItem src = Open(u"Src");
  Star(Find(u"a.txt", src));
  Star(Find(u"F", src));
  PressOn(src, kCopyKey);

  // No to both: nothing changes. The folder is asked about with the file text.
  std::vector<std::string> screens;
  Tree().SelectItem(Find(u"Dst"));
  input.Press(kPasteKey);
  CaptureBefore(&screens, {VK_TSOFT2});
  CaptureBefore(&screens, {VK_TSOFT2});
  input.Run();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_NE(screens[0].find(Text(kStrFileExistsOverwrite, u"\\Dst\\F")), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("(?) " + platform::ToUtf8(LoadString(kStrConfirmCaption))), std::string::npos)
      << screens[0];
  EXPECT_NE(screens[1].find(Text(kStrFileExistsOverwrite, u"\\Dst\\a.txt")), std::string::npos);
  EXPECT_EQ(Content("Dst/a.txt"), "old");
  EXPECT_EQ(Content("Dst/F/b.txt"), "old");

  // Yes to the file only.
  Tree().SelectItem(Find(u"Dst"));
  input.Press(kPasteKey).Press(VK_TSOFT2).Press(VK_TSOFT1);
  input.Run();
  EXPECT_EQ(Content("Dst/a.txt"), "new");
  EXPECT_EQ(Content("Dst/F/b.txt"), "old");
}

}  // namespace
}  // namespace ferrolind
