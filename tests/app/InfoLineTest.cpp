#include "explorer/InfoLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "platform/shell/ShellChangeNotify.h"
#include "platform/shell/StorageCards.h"
#include "resources/CommandIds.h"
#include "support/MainFrameFixture.h"
#include "support/ScopedFaultInjector.h"
#include "support/ScratchFolder.h"

namespace ferrolind {
namespace {

using std::chrono::milliseconds;

// How long a check waits for the folder counter's thread before it fails.
constexpr std::chrono::seconds kCounterLimit{10};

// Holds every listing of one pattern made off the user-interface thread (the thread that
// made the gate) until released, so that a test sees what the window does meanwhile. It
// releases at the latest when it goes and waits for the held thread to leave, so that a
// failed check cannot leave the counter, and the window that waits for it, stuck.
class ListingGate {
 public:
  explicit ListingGate(std::u16string pattern) : pattern_(std::move(pattern)) {}
  ~ListingGate() {
    Release();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return inside_ == 0; });
  }
  ListingGate(const ListingGate&) = delete;
  ListingGate& operator=(const ListingGate&) = delete;

  // The fault injector that does the holding; the gate must outlive its use.
  platform::FaultInjector Injector() {
    return [this](platform::FaultPoint point, std::u16string_view path, std::uint64_t) {
      if (point == platform::FaultPoint::List && path == pattern_ &&
          std::this_thread::get_id() != uiThread_) {
        std::unique_lock lock(mutex_);
        ++inside_;
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        --inside_;
        changed_.notify_all();
      }
      return platform::kSuccess;
    };
  }
  // True once a listing is held; false when none came within the limit.
  bool WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kCounterLimit, [this] { return held_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  const std::u16string pattern_;
  const std::thread::id uiThread_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
  int inside_ = 0;
};

// The information line's timer runs on the test's clock: a test lets the quiet period
// pass at once instead of sleeping through it.
class InfoLineTest : public testing_support::MainFrameFixture {
 protected:
  InfoLineTest() { UseManualClock(); }

  // The information line's text as the screen shows it.
  std::string Line() {
    const std::string screen = ScreenText();
    const auto end = screen.find(" | R");
    if (end == std::string::npos) return {};
    const auto begin = screen.rfind('\n', end) + 1;
    return screen.substr(begin, end - begin);
  }
  // Moves time past the quiet period after a focus change and lets the timer fire.
  void LetTheFocusRest() {
    clock.Advance(milliseconds(InfoLine::kTimerPeriodMs));
    desktop.PumpUntilIdle();
  }
  // Handles messages until the line shows `text`: the folder counter reports from its
  // own thread, whose report wakes the wait. False when it did not come within the limit.
  bool WaitForLine(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kCounterLimit;
    desktop.PumpUntilIdle();
    while (Line().find(text) == std::string::npos) {
      const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left <= milliseconds(0)) return false;
      input.WaitForInput(std::min(left, milliseconds(100)));
      desktop.PumpUntilIdle();
    }
    return true;
  }
  // Handles messages until every folder counter has ended. False when one still runs
  // after the limit.
  bool WaitForCountersToEnd() {
    const auto deadline = std::chrono::steady_clock::now() + kCounterLimit;
    while (frame->Information().CounterRunning()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      desktop.PumpUntilIdle();
      std::this_thread::yield();
    }
    desktop.PumpUntilIdle();
    return true;
  }
};

TEST_F(InfoLineTest, FileSizeShowsInTheInformationLinesUnits) {
  struct Case {
    std::size_t size;
    const char* shown;
  } cases[] = {{1023, "1023 B"}, {1024, "1.0 KB"}, {1048577, "1.00 MB"}};
  for (const Case& c : cases) FileOfSize("f" + std::to_string(c.size) + ".bin", c.size);
  Create();
  for (const Case& c : cases) {
    Focus(Find(platform::FromUtf8("f" + std::to_string(c.size) + ".bin")));
    LetTheFocusRest();
    EXPECT_NE(Line().find(std::string("| ") + c.shown), std::string::npos) << Line();
  }
}

// The counter lists the folder on a thread of its own: while that listing is held, the
// user-interface thread goes on handling messages and shows that it counts.
TEST_F(InfoLineTest, FolderEntriesAreCountedOffTheUserInterfaceThread) {
  File("Docs/a.txt");
  File("Docs/b.txt");
  File("Docs/Sub/c.txt");
  Create();
  ListingGate gate(u"\\Docs\\*.*");
  const testing_support::ScopedFaultInjector holding(device.Get().Files(), gate.Injector());
  Focus(Find(u"Docs"));
  LetTheFocusRest();
  ASSERT_TRUE(gate.WaitUntilHeld()) << "no thread but the user interface's listed \\Docs";
  desktop.PumpUntilIdle();
  EXPECT_NE(Line().find("Vypočítat"), std::string::npos) << Line();
  EXPECT_TRUE(frame->Information().CounterRunning());
  gate.Release();
  EXPECT_TRUE(WaitForLine("| složky: 1, soubory: 2")) << Line();
}

TEST_F(InfoLineTest, AttributeIndicatorsFollowTheFocusedItem) {
  File("plain.txt");
  File("special.txt");
  constexpr std::uint32_t kSpecial =
      platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem | platform::kAttrInRom;
  ASSERT_EQ(platform::Files().SetAttributes(u"\\special.txt", kSpecial), platform::kSuccess);
  Create();
  Focus(Find(u"special.txt"));
  LetTheFocusRest();
  ASSERT_NE(Line().find("1 B"), std::string::npos) << Line();
  // The modification time in the device's short Czech form: day.month.year and time.
  EXPECT_TRUE(std::regex_search(Line(), std::regex(R"(^\d{1,2}\.\d{1,2}\.\d{4} \d{1,2}:\d\d:\d\d \|)")))
      << Line();
  EXPECT_NE(ScreenText().find("R+ H+ S+ ROM+"), std::string::npos) << ScreenText();
  Focus(Find(u"plain.txt"));
  LetTheFocusRest();
  EXPECT_NE(ScreenText().find("R- H- S- ROM-"), std::string::npos) << ScreenText();
}

// While a navigation key is held the line waits: no directory lookups at all.
TEST_F(InfoLineTest, NoLookupsWhileTheUserScrolls) {
  for (int i = 0; i < 30; ++i)
    FileOfSize("f" + std::to_string(100 + i) + ".txt", static_cast<std::size_t>(i));
  Create();
  std::atomic<int> lookups{0};
  const testing_support::ScopedFaultInjector counting(
      device.Get().Files(), [&](platform::FaultPoint point, std::u16string_view, std::uint64_t) {
        if (point == platform::FaultPoint::List) ++lookups;
        return platform::kSuccess;
      });
  desktop.KeyDown(platform::VK_DOWN);
  for (int i = 0; i < 20; ++i) {
    desktop.PressKey(platform::VK_DOWN);
    desktop.PumpUntilIdle();
    clock.Advance(milliseconds(40));
    desktop.PumpUntilIdle();
  }
  // The key stays down through several quiet periods: each time the timer waits again.
  for (int i = 0; i < 3; ++i) LetTheFocusRest();
  EXPECT_EQ(lookups, 0);
  EXPECT_TRUE(frame->Information().TimerRunning());
  desktop.KeyUp(platform::VK_DOWN);
  LetTheFocusRest();
  // Holding the key moved once, and each press once more: f121.txt, 21 rows down.
  EXPECT_NE(Line().find("| 21 B"), std::string::npos) << Line();
  EXPECT_FALSE(frame->Information().TimerRunning());
  EXPECT_GT(lookups, 0);
}

// A folder still being counted when the focus moves on to a file: the count is
// abandoned and never replaces the file's size.
TEST_F(InfoLineTest, ASupersededCountNeverReplacesAFilesSize) {
  File("Big/a.txt");
  File("Big/b.txt");
  FileOfSize("small.txt", 7);
  Create();
  ListingGate gate(u"\\Big\\*.*");
  const testing_support::ScopedFaultInjector holding(device.Get().Files(), gate.Injector());
  Focus(Find(u"Big"));
  LetTheFocusRest();
  ASSERT_TRUE(gate.WaitUntilHeld()) << "the counter never listed \\Big";
  EXPECT_NE(Line().find("Vypočítat"), std::string::npos) << Line();
  Focus(Find(u"small.txt"));
  LetTheFocusRest();
  ASSERT_NE(Line().find("| 7 B"), std::string::npos) << Line();
  gate.Release();
  // Let the counter finish and report; the line must keep the file's size.
  ASSERT_TRUE(WaitForCountersToEnd()) << "the counter did not end";
  EXPECT_NE(Line().find("| 7 B"), std::string::npos) << Line();
  EXPECT_EQ(Line().find("složky"), std::string::npos) << Line();
}

TEST_F(InfoLineTest, ShowingTheLineAgainRefreshesIt) {
  FileOfSize("a.txt", 3);
  Create();
  Command(kCmdToggleStatusLine);
  EXPECT_EQ(Line(), "");
  Command(kCmdToggleStatusLine);
  LetTheFocusRest();
  EXPECT_NE(Line().find("| 3 B"), std::string::npos) << Line();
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
  for (int i = 0; i < 40; ++i) File("Big/f" + std::to_string(i) + ".txt");
  FileOfSize("small.txt", 7);
  Create();
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  bool release = false;
  int read = 0;  // entries of \Big the counter has read
  // Lets the counter go whatever happens below, so the window's end never waits forever.
  auto letGo = [&] {
    {
      std::lock_guard lock(mutex);
      release = true;
    }
    changed.notify_all();
  };
  // Holds the counter at its third entry of \Big until the focus has moved on.
  const testing_support::ScopedFaultInjector hold(
      platform::Files(), [&](platform::FaultPoint point, std::u16string_view path, std::uint64_t) {
        if (point != platform::FaultPoint::ListEntry || path.substr(0, 5) != u"\\Big\\")
          return platform::kSuccess;
        std::unique_lock lock(mutex);
        if (++read == 3) {
          holding = true;
          changed.notify_all();
          changed.wait_for(lock, kCounterLimit, [&] { return release; });
        }
        return platform::kSuccess;
      });
  // However the test ends, the counter is let go and has ended before the hold goes.
  struct EndCounter {
    std::function<void()> run;
    ~EndCounter() { run(); }
  } endCounter{[&] {
    letGo();
    frame.reset();
  }};
  Focus(Find(u"Big"));
  LetTheFocusRest();
  ASSERT_TRUE(WaitForLine("Vypočítat")) << Line();
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, kCounterLimit, [&] { return holding; })) << "the count never started";
  }
  Focus(Find(u"small.txt"));
  int readAtStop = 0;
  {
    std::lock_guard lock(mutex);
    readAtStop = read;
  }
  letGo();
  frame.reset();  // waits for the counter to end
  EXPECT_EQ(readAtStop, 3);
  EXPECT_LE(read - readAtStop, 1) << "entries read after the stop";
}

class StorageCardTest : public InfoLineTest {};

TEST_F(StorageCardTest, CardsComeInOrderAndTakeTheirSelectionWithThem) {
  File("Alpha/x.txt");
  File("Zulu/y.txt");
  testing_support::ScratchFolder card, other;
  Create();
  ASSERT_EQ(platform::StorageCards::Insert(u"Storage Card", card.Path()), platform::kSuccess);
  ASSERT_EQ(platform::StorageCards::Insert(u"Storage Card2", other.Path()), platform::kSuccess);
  desktop.PumpUntilIdle();
  EXPECT_EQ(Children(), (std::vector<std::u16string>{u"Alpha", u"Storage Card", u"Storage Card2", u"Zulu"}));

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
