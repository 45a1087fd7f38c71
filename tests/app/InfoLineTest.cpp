#include "explorer/InfoLine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>

#include "app/MainFrame.h"
#include "platform/base/Keys.h"
#include "platform/shell/ShellChangeNotify.h"
#include "platform/shell/StorageCards.h"
#include "platform/base/Utf.h"
#include "resources/CommandIds.h"
#include "support/ProgramFixture.h"
#include "support/ScratchFolder.h"

namespace ferrolind {
namespace {

using platform::TreeItem;

class InfoLineTest : public testing_support::ProgramFixture {
 protected:
  void File(const std::string& path, std::size_t size) {
    const auto host = device.Root() / std::filesystem::u8path(path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host) << std::string(size, 'x');
  }
  void Create() {
    frame = std::make_unique<MainFrame>();
    ASSERT_TRUE(frame->CreateMainWindow());
    desktop.PumpUntilIdle();
  }
  platform::TreeView& Tree() { return *frame->Tree().Control(); }
  TreeItem Find(std::u16string_view name, TreeItem parent = platform::TVI_ROOT) {
    for (TreeItem item = Tree().Child(parent); item != platform::kNoTreeItem; item = Tree().NextSibling(item))
      if (Tree().ItemText(item) == name) return item;
    return platform::kNoTreeItem;
  }
  // The information line's text as the screen shows it.
  std::string Line() {
    const std::string screen = ScreenText();
    const auto end = screen.find(" | R");
    if (end == std::string::npos) return {};
    const auto begin = screen.rfind('\n', end) + 1;
    return screen.substr(begin, end - begin);
  }
  // Runs the program's loop until the line shows `text` (the timer needs real time).
  bool WaitForLine(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Line().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      desktop.PumpUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  void Focus(TreeItem item) {
    Tree().SelectItem(item);
    desktop.PumpUntilIdle();
  }

  std::unique_ptr<MainFrame> frame;
};

TEST_F(InfoLineTest, FileSizeShowsInTheInformationLinesUnits) {
  struct Case {
    std::size_t size;
    const char* shown;
  } cases[] = {{1023, "1023 B"}, {1024, "1.0 KB"}, {1048577, "1.00 MB"}};
  for (const Case& c : cases) File("f" + std::to_string(c.size) + ".bin", c.size);
  Create();
  for (const Case& c : cases) {
    Focus(Find(platform::FromUtf8("f" + std::to_string(c.size) + ".bin")));
    EXPECT_TRUE(WaitForLine(std::string("| ") + c.shown)) << Line();
  }
}

TEST_F(InfoLineTest, FolderEntriesAreCountedOffTheUserInterfaceThread) {
  File("Docs/a.txt", 1);
  File("Docs/b.txt", 1);
  File("Docs/Sub/c.txt", 1);
  Create();
  Focus(Find(u"Docs"));
  EXPECT_TRUE(WaitForLine("| složky: 1, soubory: 2")) << Line();
}

TEST_F(InfoLineTest, AttributeIndicatorsFollowTheFocusedItem) {
  File("plain.txt", 1);
  File("special.txt", 1);
  platform::Files().SetAttributes(u"\\special.txt", platform::kAttrReadOnly | platform::kAttrHidden |
                                                        platform::kAttrSystem | platform::kAttrInRom);
  Create();
  Focus(Find(u"special.txt"));
  ASSERT_TRUE(WaitForLine("1 B"));
  // The modification time in the device's short Czech form: day.month.year and time.
  EXPECT_TRUE(std::regex_search(Line(), std::regex(R"(^\d{1,2}\.\d{1,2}\.\d{4} \d{1,2}:\d\d:\d\d \|)"))) << Line();
  EXPECT_NE(ScreenText().find("R+ H+ S+ ROM+"), std::string::npos);
  Focus(Find(u"plain.txt"));
  desktop.RunModalLoop([&] { return ScreenText().find("R- H- S- ROM-") != std::string::npos; });
}

// While a navigation key is held the line waits: no directory lookups at all.
TEST_F(InfoLineTest, NoLookupsWhileTheUserScrolls) {
  for (int i = 0; i < 30; ++i) File("f" + std::to_string(100 + i) + ".txt", static_cast<std::size_t>(i));
  Create();
  std::atomic<int> lookups{0};
  platform::Files().SetFaultInjector([&](platform::FaultPoint point, std::u16string_view, std::uint64_t) {
    if (point == platform::FaultPoint::List) ++lookups;
    return platform::kSuccess;
  });
  desktop.KeyDown(platform::VK_DOWN);
  for (int i = 0; i < 20; ++i) {
    desktop.PressKey(platform::VK_DOWN);
    desktop.PumpUntilIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // timers come and go meanwhile
    desktop.PumpUntilIdle();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  desktop.PumpUntilIdle();
  EXPECT_EQ(lookups, 0);
  desktop.KeyUp(platform::VK_DOWN);
  // Holding the key moved once, and each press once more: f121.txt, 21 rows down.
  EXPECT_TRUE(WaitForLine("| 21 B")) << Line();
  EXPECT_GT(lookups, 0);
  platform::Files().SetFaultInjector(nullptr);
}

// A folder still being counted when the focus moves on to a file: the count is
// abandoned and never replaces the file's size.
TEST_F(InfoLineTest, ASupersededCountNeverReplacesAFilesSize) {
  File("Big/a.txt", 1);
  File("Big/b.txt", 1);
  File("small.txt", 7);
  Create();
  std::mutex mutex;
  std::condition_variable changed;
  bool counting = false;
  bool release = false;
  // Holds the counter inside its listing of \Big until the test lets it go.
  platform::Files().SetFaultInjector([&](platform::FaultPoint point, std::u16string_view path, std::uint64_t) {
    if (point == platform::FaultPoint::List && path == u"\\Big\\*.*") {
      std::unique_lock lock(mutex);
      counting = true;
      changed.notify_all();
      changed.wait(lock, [&] { return release; });
    }
    return platform::kSuccess;
  });
  Focus(Find(u"Big"));
  ASSERT_TRUE(WaitForLine("Vypočítat"));
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return counting; });
  }
  Focus(Find(u"small.txt"));
  ASSERT_TRUE(WaitForLine("| 7 B"));
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  // Let the counter finish and report; the line must keep the file's size.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  desktop.PumpUntilIdle();
  EXPECT_NE(Line().find("| 7 B"), std::string::npos) << Line();
  EXPECT_EQ(Line().find("složky"), std::string::npos) << Line();
  frame.reset();  // waits for the counter
  platform::Files().SetFaultInjector(nullptr);
}

TEST_F(InfoLineTest, ShowingTheLineAgainRefreshesIt) {
  File("a.txt", 3);
  Create();
  desktop.SendMessage(frame->Handle(), platform::WM_COMMAND, kCmdToggleStatusLine);
  EXPECT_EQ(Line(), "");
  desktop.SendMessage(frame->Handle(), platform::WM_COMMAND, kCmdToggleStatusLine);
  EXPECT_TRUE(WaitForLine("| 3 B")) << Line();
}

TEST_F(InfoLineTest, SelectionTotalsShowInTheHeader) {
  Create();
  frame->Selection().Append({u"\\a", platform::kNoTreeItem, ItemKind::File, 5});
  frame->ShowSelectionSummary();
  EXPECT_NE(ScreenText().find("Stav: 0 | 1 | 5 Bytes"), std::string::npos) << ScreenText();
  frame->Selection().Append({u"\\d", platform::kNoTreeItem, ItemKind::Folder, 2048, 10, 3});
  frame->ShowSelectionSummary();
  EXPECT_NE(ScreenText().find("Stav: 4 | 11 | 2.0 KB"), std::string::npos) << ScreenText();
}

// Moving on from a folder while it is counted stops the count within one entry: the
// counter reads the listing an entry at a time and asks after each whether it is wanted.
TEST_F(InfoLineTest, AStoppedCountReadsAtMostOneMoreEntry) {
  for (int i = 0; i < 40; ++i) File("Big/f" + std::to_string(i) + ".txt", 1);
  File("small.txt", 7);
  Create();
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  bool release = false;
  int read = 0;  // entries of \Big the counter has read
  // Holds the counter at its third entry of \Big until the focus has moved on.
  platform::Files().SetFaultInjector([&](platform::FaultPoint point, std::u16string_view path, std::uint64_t) {
    if (point != platform::FaultPoint::ListEntry || path.substr(0, 5) != u"\\Big\\") return platform::kSuccess;
    std::unique_lock lock(mutex);
    if (++read == 3) {
      holding = true;
      changed.notify_all();
      changed.wait(lock, [&] { return release; });
    }
    return platform::kSuccess;
  });
  Focus(Find(u"Big"));
  ASSERT_TRUE(WaitForLine("Vypočítat"));
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return holding; });
  }
  Focus(Find(u"small.txt"));
  int readAtStop = 0;
  {
    std::lock_guard lock(mutex);
    readAtStop = read;
    release = true;
  }
  changed.notify_all();
  frame.reset();  // waits for the counter to end
  platform::Files().SetFaultInjector(nullptr);
  EXPECT_EQ(readAtStop, 3);
  EXPECT_LE(read - readAtStop, 1) << "entries read after the stop";
}

class StorageCardTest : public InfoLineTest {};

TEST_F(StorageCardTest, CardsComeInOrderAndTakeTheirSelectionWithThem) {
  File("Alpha/x.txt", 1);
  File("Zulu/y.txt", 1);
  testing_support::ScratchFolder card, other;
  Create();
  ASSERT_EQ(platform::StorageCards::Insert(u"Storage Card", card.Path()), platform::kSuccess);
  ASSERT_EQ(platform::StorageCards::Insert(u"Storage Card2", other.Path()), platform::kSuccess);
  desktop.PumpUntilIdle();
  std::vector<std::u16string> names;
  for (TreeItem item = Tree().Child(platform::TVI_ROOT); item; item = Tree().NextSibling(item))
    names.push_back(Tree().ItemText(item));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"Storage Card", u"Storage Card2", u"Zulu"}));

  SelectionSet& selection = frame->Selection();
  selection.Append({u"\\Storage Card\\a.txt", platform::kNoTreeItem, ItemKind::File, 10});
  selection.Append({u"\\storage card", platform::kNoTreeItem, ItemKind::Folder});
  selection.Append({u"\\Storage Card2\\keep.txt", platform::kNoTreeItem, ItemKind::File, 3});
  selection.Append({u"\\Alpha\\x.txt", platform::kNoTreeItem, ItemKind::File, 1});
  frame->ShowSelectionSummary();

  ASSERT_EQ(platform::StorageCards::Remove(u"STORAGE CARD"), platform::kSuccess);
  desktop.PumpUntilIdle();
  EXPECT_EQ(Find(u"Storage Card"), platform::kNoTreeItem);
  ASSERT_EQ(selection.Count(), 2u);
  EXPECT_EQ(selection.At(0).path, u"\\Storage Card2\\keep.txt");
  EXPECT_EQ(selection.At(1).path, u"\\Alpha\\x.txt");
  EXPECT_NE(ScreenText().find("Stav: 0 | 2 | 4 Bytes"), std::string::npos) << ScreenText();
}

}  // namespace
}  // namespace ferrolind
