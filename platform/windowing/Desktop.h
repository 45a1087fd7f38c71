#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Messages.h"
#include "platform/windowing/DesktopClock.h"
#include "platform/windowing/InputSource.h"

namespace platform {

class Canvas;
class TextScreen;
class Window;

// The screen of the phone: 176 x 220 pixels, a title bar above the work area and the
// soft-key bar below it.
inline constexpr int kScreenWidth = 176;
inline constexpr int kScreenHeight = 220;
inline constexpr int kTitleBarHeight = 20;
inline constexpr int kSoftKeyBarHeight = 20;
inline constexpr Rect kScreenRect{0, 0, kScreenWidth, kScreenHeight};
inline constexpr Rect kWorkArea{0, kTitleBarHeight, kScreenWidth, kScreenHeight - kSoftKeyBarHeight};
inline constexpr Rect kSoftKeyArea{0, kScreenHeight - kSoftKeyBarHeight, kScreenWidth, kScreenHeight};

struct Message {
  Hwnd hwnd = kNoWindow;
  std::uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

// The phone's window system for one user-interface thread: the windows and their
// stacking, keyboard focus, the message queue with posted and cross-thread sent
// messages, timers, nested modal loops, key state and the wait cursor. Everything but
// PostMessage, SendMessage to another thread's window, SetWindowText and IsWindow must
// be called on the user-interface thread (the thread that made the Desktop).
class Desktop {
 public:
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // The desktop of this process; null when none exists.
  static Desktop* Current();

  void SetInputSource(InputSource* input);

  // --- windows ---
  Window* Find(Hwnd hwnd) const;
  template <typename T>
  T* FindAs(Hwnd hwnd) const {
    return dynamic_cast<T*>(Find(hwnd));
  }
  bool IsWindow(Hwnd hwnd) const;
  void DestroyWindow(Hwnd hwnd);
  std::vector<Hwnd> Children(Hwnd parent) const;
  Window* ChildById(Hwnd parent, std::uint32_t id) const;
  // Top-level windows from the bottom of the stack to the top.
  std::vector<Hwnd> TopLevelWindows() const;
  Hwnd TopLevelOf(Hwnd hwnd) const;
  // The rectangle of a window in screen coordinates.
  Rect ScreenRect(Hwnd hwnd) const;
  void BringToTop(Hwnd topLevel);
  // Transfers ownership of `window` to the platform, which deletes it when destroyed.
  void GiveOwnership(Window* window);

  Hwnd Focus() const { return focus_; }
  void SetFocus(Hwnd hwnd);
  Hwnd ActiveWindow() const { return active_; }
  void SetActiveWindow(Hwnd topLevel);

  // The soft-key bar shown while `topLevel` is the top window.
  void SetSoftKeyBar(Hwnd topLevel, Hwnd bar);
  Hwnd SoftKeyBar(Hwnd topLevel) const;

  // --- messages ---
  LResult SendMessage(Hwnd hwnd, std::uint32_t message, WParam wParam = 0, LParam lParam = 0);
  bool PostMessage(Hwnd hwnd, std::uint32_t message, WParam wParam = 0, LParam lParam = 0);
  // For posted messages whose lParam owns memory (the shell's change notification):
  // `dispose` gets the lParam of every message of this number that no window receives,
  // because its window is gone when it is dispatched or the desktop ends with it still
  // queued. What a window receives, the window frees. Safe from any thread.
  void SetPostedDisposer(std::uint32_t message, void (*dispose)(LParam));
  void PostQuitMessage(int code);
  // Sets a window's text; from another thread it runs on the UI thread while the
  // caller waits.
  void SetWindowText(Hwnd hwnd, std::u16string_view text);

  // Waits for the next message; false when it is WM_QUIT (its code in ExitCode()).
  bool GetMessage(Message* message);
  void DispatchMessage(const Message& message);
  // The program's message loop: runs until WM_QUIT and returns its code.
  int RunMessageLoop();
  // A nested loop, for dialogs, message boxes and menus: runs until `finished` holds.
  // A WM_QUIT that arrives meanwhile ends it and is posted again for the outer loop.
  void RunModalLoop(const std::function<bool()>& finished);
  // Handles everything that is ready now (sent and posted messages, due timers)
  // without waiting; for tests and for frontends between commands.
  void PumpUntilIdle();
  // Runs only the messages other threads are waiting on, so that a bounded wait on the
  // user-interface thread does not hold up a worker that reports to it.
  void HandleSentMessages() { RunPendingSends(); }
  bool IsIdle() const;
  int ExitCode() const { return exitCode_; }
  bool QuitPosted() const { return quitPosted_; }

  std::uint32_t SetTimer(Hwnd hwnd, std::uint32_t id, std::uint32_t periodMs);
  bool KillTimer(Hwnd hwnd, std::uint32_t id);
  // The clock the timers read; null goes back to the steady clock. The clock must
  // outlive its use: set it before timers run and take it away before it goes.
  void SetClock(const DesktopClock* clock) { clock_.store(clock); }

  // --- input ---
  // A key press as the keypad makes it: routed at dispatch time to the soft-key bar,
  // the Back key handling, dialog navigation or the focused window.
  void PressKey(std::uint32_t vk);
  // Characters typed into the focused window (WM_CHAR).
  void TypeText(std::u16string_view text);
  // Holding keys, for frontends with real key-up events; PressKey is down and up.
  void KeyDown(std::uint32_t vk);
  void KeyUp(std::uint32_t vk);
  // Non-zero when the key is down or was pressed since the previous query.
  std::uint32_t GetAsyncKeyState(std::uint32_t vk);

  void SetWaitCursor(bool shown) { waitCursor_ = shown; }
  bool WaitCursor() const { return waitCursor_; }

  // --- output ---
  void Paint(Canvas& canvas);
  void RenderText(TextScreen& screen);
  // Counts changes that may alter the screen, so frontends redraw only when it moved.
  std::uint64_t ChangeCount() const { return changes_.load(); }
  void Invalidate() { changes_.fetch_add(1); }

 private:
  friend class Window;
  struct PendingSend;
  struct Timer {
    Hwnd hwnd;
    std::uint32_t id;
    std::chrono::milliseconds period;
    DesktopClock::TimePoint due;
  };

  bool OnUiThread() const { return std::this_thread::get_id() == uiThread_; }
  Hwnd Register(Window* window, Hwnd parent);
  void Unregister(Window* window);
  LResult Deliver(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam);
  void RunPendingSends();
  bool TakePosted(Message* message);
  void DisposeUndelivered(const Message& message);
  DesktopClock::TimePoint Now() const;
  bool TakeDueTimer(Message* message);
  std::optional<std::chrono::milliseconds> TimeToNextTimer() const;
  void Wait(std::optional<std::chrono::milliseconds> timeout);
  void Wake();
  void RouteKey(std::uint32_t vk);
  Hwnd TopWindow() const;
  void MoveDialogFocus(Hwnd dialog, bool forward);
  bool IsSoftKeyBar(Hwnd hwnd) const;
  std::vector<Hwnd> VisibleStack() const;
  Hwnd ShownSoftKeyBar() const;
  std::u16string Title() const;
  void PaintWindow(Window& window, Canvas& canvas);
  void RenderWindow(Window& window, TextScreen& screen);

  std::thread::id uiThread_;
  InputSource* input_ = nullptr;

  mutable std::mutex windowsMutex_;  // guards windows_ for IsWindow from other threads
  std::unordered_map<Hwnd, Window*> windows_;
  std::map<Hwnd, std::vector<Hwnd>> children_;
  std::vector<Hwnd> topLevels_;
  std::map<Hwnd, Hwnd> softKeyBars_;
  Hwnd nextHandle_ = 0x100;
  Hwnd focus_ = kNoWindow;
  Hwnd active_ = kNoWindow;

  mutable std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<Message> posted_;
  std::map<std::uint32_t, void (*)(LParam)> disposers_;
  std::deque<PendingSend*> sends_;
  std::vector<Timer> timers_;
  std::atomic<const DesktopClock*> clock_{nullptr};  // null: the steady clock
  bool shuttingDown_ = false;
  int waitingSenders_ = 0;  // threads inside SendMessage to this desktop
  bool quitPosted_ = false;
  int exitCode_ = 0;

  std::mutex keyMutex_;
  std::map<std::uint32_t, bool> keyDown_;
  std::map<std::uint32_t, bool> keyPressedSinceQuery_;

  bool waitCursor_ = false;
  std::atomic<std::uint64_t> changes_{0};
};

// The current desktop's calls, for the program's brevity.
Desktop& Screen();

}  // namespace platform
