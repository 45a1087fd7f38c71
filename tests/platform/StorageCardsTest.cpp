#include "platform/shell/StorageCards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/shell/ShellChangeNotify.h"
#include "platform/storage/FileAttributes.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/Window.h"
#include "support/ScratchFolder.h"
#include "support/TempDevice.h"

namespace platform {
namespace {

struct Seen {
  std::uint32_t event = 0;
  std::string item1;
  std::uint32_t attributes = 0;
  friend bool operator==(const Seen&, const Seen&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{0x" << std::hex << s.event << std::dec << " " << s.item1 << "}";
  }
};

// A window that takes every change it is told and keeps what it said, freeing it as the
// program must.
class Watcher : public Window {
 public:
  std::vector<Seen> seen;

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    if (message == WM_FILECHANGEINFO) {
      const FileChangeInfoPtr change = TakeFileChangeInfo(lParam);
      seen.push_back({change->eventId, ToUtf8(change->item1), change->attributes});
      return 0;
    }
    return DefaultProc(message, wParam, lParam);
  }
};

constexpr std::uint32_t kCardAttributes = kAttrDirectory | kAttrTemporary;

class StorageCardsTest : public ::testing::Test {
 protected:
  ~StorageCardsTest() override {
    for (const auto& watcher : watchers_) ShellChangeNotifyDeregister(watcher->Handle());
  }

  // A new top-level window registered for `mask`.
  Watcher& Watch(std::uint32_t mask) {
    watchers_.push_back(std::make_unique<Watcher>());
    Watcher& watcher = *watchers_.back();
    EXPECT_TRUE(watcher.Create(kNoWindow, u"Watcher", u"", WS_VISIBLE, kWorkArea, 0));
    EXPECT_TRUE(ShellChangeNotifyRegister(watcher.Handle(), mask));
    return watcher;
  }

  bool Exists(std::u16string_view path) {
    FindData entry;
    return device_.Get().Files().Stat(path, &entry) == kSuccess;
  }

  Desktop desktop_;
  testing_support::TempDevice device_;
  testing_support::ScratchFolder card_;
  std::vector<std::unique_ptr<Watcher>> watchers_;
};

TEST_F(StorageCardsTest, InsertAndRemoveMountTheCardAndTellTheWindow) {
  Watcher& watcher = Watch(SHCNE_MEDIAINSERTED | SHCNE_MEDIAREMOVED);
  ASSERT_EQ(StorageCards::Insert(u"Storage Card", card_.Path()), kSuccess);
  // Mounted before the window hears of it, so its handler finds the card.
  EXPECT_TRUE(Exists(u"\\Storage Card"));
  desktop_.PumpUntilIdle();
  EXPECT_EQ(watcher.seen, (std::vector<Seen>{{SHCNE_MEDIAINSERTED, "\\Storage Card", kCardAttributes}}));

  // Removed by another spelling, told with the name the card has.
  ASSERT_EQ(StorageCards::Remove(u"storage CARD"), kSuccess);
  EXPECT_FALSE(Exists(u"\\Storage Card"));
  desktop_.PumpUntilIdle();
  EXPECT_EQ(watcher.seen, (std::vector<Seen>{{SHCNE_MEDIAINSERTED, "\\Storage Card", kCardAttributes},
                                             {SHCNE_MEDIAREMOVED, "\\Storage Card", kCardAttributes}}));
}

TEST_F(StorageCardsTest, EachWindowHearsOnlyTheEventsItsMaskNames) {
  const struct {
    std::uint32_t mask;
    std::vector<std::uint32_t> events;
  } kCases[] = {
      {SHCNE_MEDIAINSERTED, {SHCNE_MEDIAINSERTED}},
      {SHCNE_MEDIAREMOVED, {SHCNE_MEDIAREMOVED}},
      {SHCNE_MEDIAINSERTED | SHCNE_MEDIAREMOVED, {SHCNE_MEDIAINSERTED, SHCNE_MEDIAREMOVED}},
      {SHCNE_DRIVEADD | SHCNE_DRIVEREMOVED, {SHCNE_DRIVEADD}},
      {0xFFFFFFFF, {SHCNE_MEDIAINSERTED, SHCNE_MEDIAREMOVED, SHCNE_DRIVEADD}},
  };
  std::vector<Watcher*> watchers;
  for (const auto& c : kCases) watchers.push_back(&Watch(c.mask));

  ASSERT_EQ(StorageCards::Insert(u"Card", card_.Path()), kSuccess);
  ASSERT_EQ(StorageCards::Remove(u"Card"), kSuccess);
  FileChangeInfo drive;
  drive.eventId = SHCNE_DRIVEADD;
  drive.item1 = u"\\Disk";
  EXPECT_EQ(ShellChangeNotify(drive), 2);
  desktop_.PumpUntilIdle();

  for (std::size_t i = 0; i < watchers.size(); ++i) {
    SCOPED_TRACE(kCases[i].mask);
    std::vector<std::uint32_t> events;
    for (const Seen& seen : watchers[i]->seen) events.push_back(seen.event);
    EXPECT_EQ(events, kCases[i].events);
  }
}

TEST_F(StorageCardsTest, RegistrationsCanBeReplacedAndWithdrawn) {
  Watcher& watcher = Watch(SHCNE_MEDIAINSERTED | SHCNE_MEDIAREMOVED);
  ASSERT_TRUE(ShellChangeNotifyRegister(watcher.Handle(), SHCNE_MEDIAREMOVED));
  ASSERT_EQ(StorageCards::Insert(u"Card", card_.Path()), kSuccess);
  ASSERT_EQ(StorageCards::Remove(u"Card"), kSuccess);
  desktop_.PumpUntilIdle();
  EXPECT_EQ(watcher.seen, (std::vector<Seen>{{SHCNE_MEDIAREMOVED, "\\Card", kCardAttributes}}));

  EXPECT_TRUE(ShellChangeNotifyDeregister(watcher.Handle()));
  EXPECT_FALSE(ShellChangeNotifyDeregister(watcher.Handle()));
  ASSERT_EQ(StorageCards::Insert(u"Card", card_.Path()), kSuccess);
  ASSERT_EQ(StorageCards::Remove(u"Card"), kSuccess);
  desktop_.PumpUntilIdle();
  EXPECT_EQ(watcher.seen.size(), 1u);

  EXPECT_FALSE(ShellChangeNotifyRegister(kNoWindow, SHCNE_MEDIAINSERTED));
  EXPECT_FALSE(ShellChangeNotifyRegister(0x7FFFFFFF, SHCNE_MEDIAINSERTED));
  EXPECT_FALSE(ShellChangeNotifyRegister(watcher.Handle(), 0));
}

TEST_F(StorageCardsTest, AFailedInsertOrRemoveTellsNobody) {
  Watcher& watcher = Watch(0xFFFFFFFF);
  std::filesystem::create_directory(device_.Root() / "Storage Card");
  EXPECT_EQ(StorageCards::Insert(u"Storage Card", card_.Path()), kErrorAlreadyExists);
  EXPECT_EQ(StorageCards::Insert(u"STORAGE card", card_.Path()), kErrorAlreadyExists);
  EXPECT_EQ(StorageCards::Insert(u"Card", card_.Path() / "missing"), kErrorPathNotFound);
  EXPECT_EQ(StorageCards::Insert(u"A\\B", card_.Path()), kErrorInvalidName);
  EXPECT_EQ(StorageCards::Remove(u"Storage Card"), kErrorFileNotFound) << "a folder is no card";
  EXPECT_EQ(StorageCards::Remove(u"Card"), kErrorFileNotFound);
  ASSERT_EQ(StorageCards::Insert(u"Card", card_.Path()), kSuccess);
  EXPECT_EQ(StorageCards::Insert(u"card", card_.Path()), kErrorAlreadyExists);
  desktop_.PumpUntilIdle();
  EXPECT_EQ(watcher.seen, (std::vector<Seen>{{SHCNE_MEDIAINSERTED, "\\Card", kCardAttributes}}));
  EXPECT_TRUE(std::filesystem::is_directory(device_.Root() / "Storage Card")) << "the real folder stays";
}

// The change for a window that goes before it arrives is freed by the desktop; the
// leak checker fails the run otherwise.
TEST_F(StorageCardsTest, AWindowGoneBeforeItsChangeArrivesLeavesNothingBehind) {
  Watcher& gone = Watch(SHCNE_MEDIAINSERTED | SHCNE_MEDIAREMOVED);
  Watcher& stays = Watch(SHCNE_MEDIAINSERTED | SHCNE_MEDIAREMOVED);
  ASSERT_EQ(StorageCards::Insert(u"Card", card_.Path()), kSuccess);
  desktop_.DestroyWindow(gone.Handle());  // without deregistering
  desktop_.PumpUntilIdle();
  EXPECT_TRUE(gone.seen.empty());
  EXPECT_EQ(stays.seen.size(), 1u);

  // Its registration is dropped: the next change goes to the living window only.
  FileChangeInfo change;
  change.eventId = SHCNE_MEDIAREMOVED;
  EXPECT_EQ(ShellChangeNotify(change), 1);
  desktop_.PumpUntilIdle();
  EXPECT_EQ(stays.seen.size(), 2u);
}

TEST_F(StorageCardsTest, CardsChangedOnAnotherThreadAreToldInOrder) {
  Watcher& watcher = Watch(SHCNE_MEDIAINSERTED | SHCNE_MEDIAREMOVED);
  testing_support::ScratchFolder second;
  std::vector<ErrorCode> results;
  std::thread worker([&] {
    results.push_back(StorageCards::Insert(u"One", card_.Path()));
    results.push_back(StorageCards::Insert(u"Two", second.Path()));
    results.push_back(StorageCards::Remove(u"One"));
  });
  worker.join();
  EXPECT_EQ(results, (std::vector<ErrorCode>{kSuccess, kSuccess, kSuccess}));
  desktop_.PumpUntilIdle();
  EXPECT_EQ(watcher.seen, (std::vector<Seen>{{SHCNE_MEDIAINSERTED, "\\One", kCardAttributes},
                                             {SHCNE_MEDIAINSERTED, "\\Two", kCardAttributes},
                                             {SHCNE_MEDIAREMOVED, "\\One", kCardAttributes}}));
}

// Changes still queued when the desktop ends are freed with it (the leak checker watches).
TEST(StorageCardsShutdown, ChangesQueuedWhenTheDesktopEndsAreFreed) {
  testing_support::TempDevice device;
  testing_support::ScratchFolder card;
  Hwnd handle = kNoWindow;
  {
    Desktop desktop;
    Watcher watcher;
    ASSERT_TRUE(watcher.Create(kNoWindow, u"Watcher", u"", WS_VISIBLE, kWorkArea, 0));
    handle = watcher.Handle();
    ASSERT_TRUE(ShellChangeNotifyRegister(handle, SHCNE_MEDIAINSERTED));
    ASSERT_EQ(StorageCards::Insert(u"Card", card.Path()), kSuccess);
    EXPECT_FALSE(desktop.IsIdle());
  }
  EXPECT_TRUE(ShellChangeNotifyDeregister(handle));
  // Without a desktop the card still comes and goes; nobody is told.
  EXPECT_EQ(StorageCards::Remove(u"Card"), kSuccess);
  EXPECT_TRUE(device.Get().Files().MountedCards().empty());
}

}  // namespace
}  // namespace platform
