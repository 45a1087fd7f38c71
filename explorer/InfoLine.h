#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "explorer/ExplorerTree.h"
#include "platform/base/Messages.h"
#include "platform/controls/BitmapStatic.h"
#include "platform/graphics/Bitmap.h"
#include "platform/storage/FileSystem.h"
#include "platform/windowing/Window.h"

namespace ferrolind {

// Sent by the folder counter to the main window with its result; lParam points at a
// FolderCount on the worker's stack, alive while the worker waits for the answer.
inline constexpr std::uint32_t WM_FOLDERCOUNTED = platform::WM_USER + 0x101;

struct FolderCount {
  std::uint64_t generation = 0;
  std::int32_t folders = 0;
  std::int32_t files = 0;
};

// What the main window shares with the folder counter. The counter reads path and the
// abort flag and reports through the window; the user-interface thread owns the rest.
struct InfoWorkerBlock {
  platform::Hwnd window = platform::kNoWindow;
  std::atomic<int> running{0};  // counters running; each takes itself off when it ends
  std::u16string path;          // the folder of the newest request (counters get a copy)
  std::atomic<std::int32_t> folders{0};
  std::atomic<std::int32_t> files{0};
  std::atomic<bool> abort{false};
  // Which request a result answers: a counter's result is shown only while no newer
  // request has come, decided on the user-interface thread when it arrives.
  std::atomic<std::uint64_t> generation{0};
};

// The information line at the bottom of the main window: date and time, size or entry
// counts, and four attribute indicators of the focused item, filled a moment after the
// focus stops moving; folders are counted off the user-interface thread.
class InfoLine {
 public:
  struct Controls {
    platform::Window* firstRow = nullptr;
    platform::Window* secondRow = nullptr;
    platform::BitmapStatic* readOnly = nullptr;
    platform::BitmapStatic* hidden = nullptr;
    platform::BitmapStatic* system = nullptr;
    platform::BitmapStatic* inRom = nullptr;
    std::shared_ptr<const platform::Bitmap> indicatorSet;
    std::shared_ptr<const platform::Bitmap> indicatorClear;
  };

  InfoLine(const ExplorerTree& tree, const bool& hidden);
  // Stops the counter and waits for it, handling its last report.
  ~InfoLine();

  void Attach(platform::Hwnd window, Controls controls);

  // (Re)starts the quiet period after a focus change; supersedes a running count.
  void StartInfoTimer();
  // WM_TIMER: fills the line once the navigation keys are released.
  void OnInfoTimer();
  void UpdateInfoLine();
  // WM_FOLDERCOUNTED from the counter.
  void OnFolderCounted(const FolderCount& count);
  bool TimerRunning() const { return timerId_ != 0; }
  // True until every folder counter started so far has ended; safe from any thread.
  bool CounterRunning() const { return block_.running.load() > 0; }

  static constexpr std::uint32_t kTimerId = 1;
  static constexpr std::uint32_t kTimerPeriodMs = 300;

 private:
  static void FolderCountWorker(InfoWorkerBlock* block, std::u16string path, std::uint64_t generation);
  void WaitForPreviousWorker();
  void ReapFinishedWorkers();

  const ExplorerTree& tree_;
  const bool& hidden_;
  platform::Hwnd window_ = platform::kNoWindow;
  Controls controls_;
  std::uint32_t timerId_ = 0;
  InfoWorkerBlock block_;
  // Counters that have not been joined yet; joined once they have ended.
  std::vector<std::thread> workers_;
};

}  // namespace ferrolind
