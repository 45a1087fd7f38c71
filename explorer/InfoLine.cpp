#include "explorer/InfoLine.h"

#include <chrono>

#include "platform/base/DateTimeFormat.h"
#include "platform/base/Keys.h"
#include "platform/base/SystemTime.h"
#include "platform/storage/Device.h"
#include "platform/windowing/Desktop.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "util/ByteCount.h"
#include "util/FormatText.h"

namespace ferrolind {

namespace {

std::u16string ModifiedText(platform::FileTime lastWrite) {
  platform::SystemTime local;
  if (!platform::FileTimeToLocalSystemTime(lastWrite, &local)) return u" ";
  return platform::FormatShortDate(local) + u" " + platform::FormatTime(local);
}

}  // namespace

InfoLine::InfoLine(const ExplorerTree& tree, const bool& hidden) : tree_(tree), hidden_(hidden) {}

InfoLine::~InfoLine() {
  block_.abort = true;
  block_.generation.fetch_add(1);
  // A counter may be waiting for the user-interface thread to take its report: keep
  // handling messages until every counter has ended.
  platform::Desktop* desktop = platform::Desktop::Current();
  while (block_.running > 0) {
    if (desktop) desktop->PumpUntilIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
}

void InfoLine::Attach(platform::Hwnd window, Controls controls) {
  window_ = window;
  block_.window = window;
  controls_ = std::move(controls);
}

void InfoLine::StartInfoTimer() {
  if (hidden_) return;
  block_.abort = true;
  block_.generation.fetch_add(1);
  platform::Desktop& desktop = platform::Screen();
  if (timerId_ != 0) desktop.KillTimer(window_, timerId_);
  timerId_ = desktop.SetTimer(window_, kTimerId, kTimerPeriodMs);
}

void InfoLine::OnInfoTimer() {
  platform::Desktop& desktop = platform::Screen();
  // Both keys are asked every time, so that a press of either since the last tick counts.
  const bool up = desktop.GetAsyncKeyState(platform::VK_UP) != 0;
  const bool down = desktop.GetAsyncKeyState(platform::VK_DOWN) != 0;
  if (up || down) return;  // the timer fires again after another quiet period
  UpdateInfoLine();
  desktop.KillTimer(window_, timerId_);
  timerId_ = 0;
}

void InfoLine::WaitForPreviousWorker() {
  platform::Desktop& desktop = platform::Screen();
  for (int i = 0; i < 50 && block_.running > 0; ++i) {
    desktop.HandleSentMessages();
    if (block_.running == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ReapFinishedWorkers();
}

void InfoLine::ReapFinishedWorkers() {
  if (block_.running > 0) return;  // joined together once none runs
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
  workers_.clear();
}

void InfoLine::UpdateInfoLine() {
  const std::u16string path =
      tree_.GetItemPath(tree_.Control() ? tree_.Control()->Selection() : platform::kNoTreeItem);
  if (path.empty()) return;
  platform::FindData entry;
  if (platform::Files().Stat(path, &entry) != platform::kSuccess) return;

  if (entry.attributes & platform::kAttrDirectory) {
    WaitForPreviousWorker();
    // A counter still running after the wait has been superseded (its generation is
    // old), so clearing the flag cannot make its result show.
    block_.abort = false;
    if (controls_.secondRow) controls_.secondRow->SetText(LoadString(kStrCounting));
    block_.path = path;
    block_.running += 1;
    try {
      workers_.emplace_back(FolderCountWorker, &block_, path, block_.generation.load());
    } catch (const std::system_error&) {
      block_.running -= 1;  // the second row keeps "Vypočítat..."
    }
  } else if (controls_.secondRow) {
    controls_.secondRow->SetText(FormatSize(static_cast<std::uint32_t>(entry.size),
                                            LoadString(kStrBytesFormat), LoadString(kStrKilobytesFormat),
                                            LoadString(kStrMegabytesFormat)));
  }
  if (controls_.firstRow) controls_.firstRow->SetText(ModifiedText(entry.lastWriteTime));

  auto show = [&](platform::BitmapStatic* indicator, std::uint32_t bit) {
    if (indicator)
      indicator->SetBitmap((entry.attributes & bit) ? controls_.indicatorSet : controls_.indicatorClear);
  };
  show(controls_.readOnly, platform::kAttrReadOnly);
  show(controls_.hidden, platform::kAttrHidden);
  show(controls_.system, platform::kAttrSystem);
  show(controls_.inRom, platform::kAttrInRom);
}

void InfoLine::FolderCountWorker(InfoWorkerBlock* block, std::u16string path, std::uint64_t generation) {
  std::int32_t folders = 0;
  std::int32_t files = 0;
  platform::FindOptions counts;
  counts.sizesOnly = true;  // only the folder bit matters here
  // The listing comes one entry at a time and the flag is asked after each, so a
  // superseded count of a huge folder ends at once and keeps no list of it.
  if (!path.empty() && !block->abort) {
    (void)platform::Files().FindEach(path + u"\\*.*", counts, [&](platform::FindData&& entry) {
      ++((entry.attributes & platform::kAttrDirectory) ? folders : files);
      return !block->abort;
    });
  }
  block->folders = folders;
  block->files = files;
  if (!block->abort) {
    FolderCount count{generation, folders, files};
    platform::Screen().SendMessage(block->window, WM_FOLDERCOUNTED, 0,
                                   reinterpret_cast<platform::LParam>(&count));
  }
  block->running -= 1;
}

void InfoLine::OnFolderCounted(const FolderCount& count) {
  // A newer request came while this one was counted: its result must never show.
  if (block_.abort || count.generation != block_.generation.load()) return;
  if (controls_.secondRow)
    controls_.secondRow->SetText(FormatText(LoadString(kStrFolderCounts), {count.folders, count.files}));
}

}  // namespace ferrolind
