#include "platform/windowing/Desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "platform/windowing/TextScreen.h"
#include "platform/windowing/Window.h"
#include "support/ManualClock.h"

namespace platform {
namespace {

// Records the messages it gets as text, for comparing with a table of expected ones.
class RecordingWindow : public Window {
 public:
  explicit RecordingWindow(std::vector<std::string>* log, std::string name)
      : log_(log), name_(std::move(name)) {}

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    std::string entry;
    switch (message) {
      case WM_CREATE: entry = "create"; break;
      case WM_DESTROY: entry = "destroy"; break;
      case WM_SETFOCUS: entry = "setfocus"; break;
      case WM_KILLFOCUS: entry = "killfocus"; break;
      case WM_ACTIVATE: entry = wParam ? "activate" : "deactivate"; break;
      case WM_KEYDOWN: entry = "keydown " + std::to_string(wParam); break;
      case WM_CHAR: entry = std::string("char ") + static_cast<char>(wParam); break;
      case WM_KEYUP: entry = "keyup " + std::to_string(wParam); break;
      case WM_COMMAND: entry = "command " + std::to_string(LoWord(wParam)); break;
      case WM_TIMER: entry = "timer " + std::to_string(wParam); break;
      case WM_HOTKEY: entry = "hotkey " + std::to_string(HiWord(static_cast<std::uintptr_t>(lParam))); break;
      case WM_GETDLGCODE: return dlgCode;
      case WM_USER: entry = "user " + std::to_string(wParam); break;
      default: return DefaultProc(message, wParam, lParam);
    }
    if (log_) log_->push_back(name_ + ": " + entry);
    if (message == WM_KEYDOWN && wParam == VK_TBACK) return backAnswer;
    if (message == WM_CREATE) return createAnswer;
    return DefaultProc(message, wParam, lParam);
  }

  void RenderText(TextScreen& screen) override { screen.Line(FromUtf8(name_)); }
  bool IsDialog() const override { return dialog; }

  LResult dlgCode = 0;
  LResult backAnswer = 0;
  LResult createAnswer = 0;
  bool dialog = false;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class DesktopTest : public ::testing::Test {
 protected:
  // For the tests that give the desktop a clock; made first, so it outlives the desktop.
  testing_support::ManualClock clock_;
  Desktop desktop_;
  std::vector<std::string> log_;
};

TEST_F(DesktopTest, FailedCreateLeavesNoWindow) {
  RecordingWindow window(&log_, "w");
  window.createAnswer = -1;
  EXPECT_FALSE(window.Create(kNoWindow, u"X", u"", WS_VISIBLE, kWorkArea, 0));
  EXPECT_EQ(window.Handle(), kNoWindow);
  EXPECT_TRUE(desktop_.TopLevelWindows().empty());
}

TEST_F(DesktopTest, DestroyGoesParentFirstThenChildrenLastCreatedFirst) {
  RecordingWindow parent(&log_, "parent");
  ASSERT_TRUE(parent.Create(kNoWindow, u"P", u"", WS_VISIBLE, kWorkArea, 0));
  auto* first = new RecordingWindow(&log_, "first");
  auto* second = new RecordingWindow(&log_, "second");
  ASSERT_TRUE(first->Create(parent.Handle(), u"C", u"", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, 1));
  ASSERT_TRUE(second->Create(parent.Handle(), u"C", u"", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, 2));
  desktop_.GiveOwnership(first);
  desktop_.GiveOwnership(second);
  const Hwnd firstHandle = first->Handle();
  log_.clear();
  desktop_.DestroyWindow(parent.Handle());
  EXPECT_EQ(log_, (std::vector<std::string>{"parent: destroy", "second: destroy", "first: destroy"}));
  EXPECT_FALSE(desktop_.IsWindow(firstHandle));  // and the owned children were deleted (ASan)
  EXPECT_EQ(parent.Handle(), kNoWindow);
}

TEST_F(DesktopTest, PostedMessagesKeepTheirOrderAndQuitComesAfterThem) {
  RecordingWindow window(&log_, "w");
  ASSERT_TRUE(window.Create(kNoWindow, u"W", u"", WS_VISIBLE, kWorkArea, 0));
  log_.clear();
  desktop_.PostMessage(window.Handle(), WM_USER, 1);
  desktop_.PostQuitMessage(5);
  desktop_.PostMessage(window.Handle(), WM_USER, 2);
  EXPECT_EQ(desktop_.RunMessageLoop(), 5);
  EXPECT_EQ(log_, (std::vector<std::string>{"w: user 1", "w: user 2"}));
}

TEST_F(DesktopTest, MessageToAGoneWindowIsDropped) {
  auto window = std::make_unique<RecordingWindow>(&log_, "w");
  ASSERT_TRUE(window->Create(kNoWindow, u"W", u"", WS_VISIBLE, kWorkArea, 0));
  const Hwnd handle = window->Handle();
  desktop_.PostMessage(handle, WM_USER, 1);
  window.reset();
  log_.clear();
  desktop_.PumpUntilIdle();
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(desktop_.SendMessage(handle, WM_USER, 1), 0);
}

// What the posted-payload tests' disposer was handed.
std::vector<LParam> g_disposed;
void RecordDisposed(LParam lParam) { g_disposed.push_back(lParam); }

TEST_F(DesktopTest, APayloadNoWindowReceivesGoesToItsDisposer) {
  g_disposed.clear();
  constexpr std::uint32_t kPayload = WM_USER + 7;
  desktop_.SetPostedDisposer(kPayload, &RecordDisposed);
  RecordingWindow stays(&log_, "stays");
  ASSERT_TRUE(stays.Create(kNoWindow, u"W", u"", WS_VISIBLE, kWorkArea, 0));
  auto goes = std::make_unique<RecordingWindow>(&log_, "goes");
  ASSERT_TRUE(goes->Create(kNoWindow, u"W", u"", WS_VISIBLE, kWorkArea, 0));
  desktop_.PostMessage(stays.Handle(), kPayload, 0, 1);
  desktop_.PostMessage(goes->Handle(), kPayload, 0, 2);
  desktop_.PostMessage(goes->Handle(), WM_USER, 0, 3);  // no disposer for this number
  goes.reset();
  desktop_.PumpUntilIdle();
  EXPECT_EQ(g_disposed, std::vector<LParam>{2}) << "only the undelivered payload";
}

TEST(DesktopShutdown, DisposesPayloadsStillQueued) {
  g_disposed.clear();
  {
    Desktop desktop;
    desktop.SetPostedDisposer(WM_USER + 7, &RecordDisposed);
    RecordingWindow window(nullptr, "w");
    ASSERT_TRUE(window.Create(kNoWindow, u"W", u"", WS_VISIBLE, kWorkArea, 0));
    desktop.PostMessage(window.Handle(), WM_USER + 7, 0, 4);
    desktop.PostMessage(window.Handle(), WM_USER + 7, 0, 5);
    EXPECT_TRUE(g_disposed.empty());
  }
  EXPECT_EQ(g_disposed, (std::vector<LParam>{4, 5}));
}

TEST_F(DesktopTest, SendFromAWorkerRunsOnTheUiThreadWhileTheWorkerWaits) {
  RecordingWindow window(&log_, "w");
  ASSERT_TRUE(window.Create(kNoWindow, u"W", u"before", WS_VISIBLE, kWorkArea, 0));
  const std::thread::id uiThread = std::this_thread::get_id();
  std::thread::id ranOn;
  class ThreadProbe : public Window {
   public:
    explicit ThreadProbe(std::thread::id* ranOn) : ranOn_(ranOn) {}
    LResult WindowProc(std::uint32_t message, WParam w, LParam l) override {
      if (message == WM_USER) {
        *ranOn_ = std::this_thread::get_id();
        return 42;
      }
      return DefaultProc(message, w, l);
    }
    std::thread::id* ranOn_;
  } probe(&ranOn);
  ASSERT_TRUE(probe.Create(kNoWindow, u"P", u"", 0, kWorkArea, 0));

  LResult answer = 0;
  std::thread worker([&] {
    answer = desktop_.SendMessage(probe.Handle(), WM_USER);
    desktop_.SetWindowText(window.Handle(), u"from the worker");
    desktop_.PostQuitMessage(0);
  });
  desktop_.RunMessageLoop();
  worker.join();
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(ranOn, uiThread);
  EXPECT_EQ(window.Text(), u"from the worker");
}

TEST(DesktopShutdown, ReleasesAWorkerWaitingOnASend) {
  auto desktop = std::make_unique<Desktop>();
  Window window;
  ASSERT_TRUE(window.Create(kNoWindow, u"W", u"", 0, kWorkArea, 0));
  std::atomic<bool> sent{false};
  std::thread worker([&] {
    desktop->SendMessage(window.Handle(), WM_USER);  // nobody pumps: released at shutdown
    sent = true;
  });
  // Let the worker queue its send; the desktop goes away without ever handling it.
  while (desktop->IsIdle()) std::this_thread::yield();
  desktop.reset();
  worker.join();
  EXPECT_TRUE(sent);
  EXPECT_EQ(window.Handle(), kNoWindow);
}

// Without a clock of its own the desktop runs timers on the steady clock: the loop
// waits for them.
TEST_F(DesktopTest, TimersRunOnTheSteadyClockByDefault) {
  RecordingWindow window(&log_, "w");
  ASSERT_TRUE(window.Create(kNoWindow, u"W", u"", WS_VISIBLE, kWorkArea, 0));
  log_.clear();
  desktop_.SetTimer(window.Handle(), 1, 5);
  int fired = 0;
  desktop_.RunModalLoop([&] {
    fired = static_cast<int>(std::count(log_.begin(), log_.end(), "w: timer 1"));
    return fired >= 3;
  });
  EXPECT_TRUE(desktop_.KillTimer(window.Handle(), 1));
}

// On a clock the test moves: the timer fires once each time its period has passed,
// not before, and never once it is killed.
TEST_F(DesktopTest, TimerRepeatsUntilKilled) {
  desktop_.SetClock(&clock_);
  RecordingWindow window(&log_, "w");
  ASSERT_TRUE(window.Create(kNoWindow, u"W", u"", WS_VISIBLE, kWorkArea, 0));
  log_.clear();
  desktop_.SetTimer(window.Handle(), 1, 5);
  const std::vector<std::string> fired{"w: timer 1"};
  const struct {
    int advanceMs;
    std::vector<std::string> log;
  } steps[] = {{0, {}}, {4, {}}, {1, fired}, {4, {}}, {1, fired}, {5, fired}};
  for (const auto& step : steps) {
    log_.clear();
    clock_.Advance(std::chrono::milliseconds(step.advanceMs));
    desktop_.PumpUntilIdle();
    EXPECT_EQ(log_, step.log) << "after " << step.advanceMs << " ms more";
  }
  EXPECT_TRUE(desktop_.KillTimer(window.Handle(), 1));
  EXPECT_FALSE(desktop_.KillTimer(window.Handle(), 1));
  log_.clear();
  clock_.Advance(std::chrono::milliseconds(15));
  desktop_.PumpUntilIdle();
  EXPECT_TRUE(log_.empty());
}

// Setting a timer again starts its period anew.
TEST_F(DesktopTest, SettingATimerAgainStartsItsPeriodAnew) {
  desktop_.SetClock(&clock_);
  RecordingWindow window(&log_, "w");
  ASSERT_TRUE(window.Create(kNoWindow, u"W", u"", WS_VISIBLE, kWorkArea, 0));
  log_.clear();
  desktop_.SetTimer(window.Handle(), 7, 300);
  clock_.Advance(std::chrono::milliseconds(200));
  desktop_.SetTimer(window.Handle(), 7, 300);
  clock_.Advance(std::chrono::milliseconds(200));
  desktop_.PumpUntilIdle();
  EXPECT_TRUE(log_.empty()) << "400 ms after the first set, 200 after the second";
  clock_.Advance(std::chrono::milliseconds(100));
  desktop_.PumpUntilIdle();
  EXPECT_EQ(log_, std::vector<std::string>{"w: timer 7"});
}

TEST_F(DesktopTest, ModalLoopEndsOnQuitAndLeavesItForTheOuterLoop) {
  RecordingWindow window(&log_, "w");
  ASSERT_TRUE(window.Create(kNoWindow, u"W", u"", WS_VISIBLE, kWorkArea, 0));
  desktop_.PostQuitMessage(3);
  desktop_.RunModalLoop([] { return false; });
  EXPECT_TRUE(desktop_.QuitPosted());
  EXPECT_EQ(desktop_.RunMessageLoop(), 3);
}

TEST_F(DesktopTest, KeysReachTheFocusedWindowWithTheirCharacter) {
  RecordingWindow top(&log_, "top");
  ASSERT_TRUE(top.Create(kNoWindow, u"T", u"", WS_VISIBLE, kWorkArea, 0));
  RecordingWindow child(&log_, "child");
  ASSERT_TRUE(child.Create(top.Handle(), u"C", u"", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, 1));
  desktop_.SetFocus(child.Handle());
  log_.clear();
  desktop_.PressKey(VK_0 + 5);
  desktop_.PressKey(VK_TSTAR);
  desktop_.PumpUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"child: keydown 53", "child: char 5", "child: keyup 53",
                                            "child: keydown 119", "child: char *", "child: keyup 119"}));
}

TEST_F(DesktopTest, SoftKeysAndBackFollowTheBar) {
  RecordingWindow top(&log_, "top");
  ASSERT_TRUE(top.Create(kNoWindow, u"T", u"", WS_VISIBLE, kWorkArea, 0));
  RecordingWindow bar(&log_, "bar");
  ASSERT_TRUE(bar.Create(top.Handle(), u"B", u"", WS_CHILD | WS_VISIBLE, kSoftKeyArea, 0));
  RecordingWindow edit(&log_, "edit");
  ASSERT_TRUE(edit.Create(top.Handle(), u"E", u"", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, 1));
  desktop_.SetSoftKeyBar(top.Handle(), bar.Handle());
  desktop_.SetFocus(edit.Handle());

  struct Case {
    std::uint32_t vk;
    LResult barBackAnswer;
    std::vector<std::string> expected;
  } cases[] = {
      {VK_TSOFT1, 0, {"bar: keydown 112"}},
      {VK_TSOFT2, 0, {"bar: keydown 113"}},
      // Overridden: the bar handles Back and nothing else sees it.
      {VK_TBACK, 1, {"bar: keydown 27"}},
      // Not overridden: the top window is asked to cancel.
      {VK_TBACK, 0, {"bar: keydown 27", "top: command 2"}},
  };
  for (const Case& c : cases) {
    bar.backAnswer = c.barBackAnswer;
    log_.clear();
    desktop_.PressKey(c.vk);
    desktop_.PumpUntilIdle();
    EXPECT_EQ(log_, c.expected) << "key " << c.vk;
  }
}

TEST_F(DesktopTest, UpAndDownMoveBetweenTabStopsInADialog) {
  RecordingWindow dialog(&log_, "dialog");
  dialog.dialog = true;
  ASSERT_TRUE(dialog.Create(kNoWindow, u"D", u"", WS_VISIBLE, kWorkArea, 0));
  RecordingWindow a(nullptr, "a"), label(nullptr, "label"), b(nullptr, "b");
  ASSERT_TRUE(a.Create(dialog.Handle(), u"E", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, {}, 1));
  ASSERT_TRUE(label.Create(dialog.Handle(), u"S", u"", WS_CHILD | WS_VISIBLE, {}, 2));
  ASSERT_TRUE(b.Create(dialog.Handle(), u"E", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, {}, 3));
  desktop_.SetFocus(a.Handle());
  desktop_.PressKey(VK_DOWN);
  desktop_.PumpUntilIdle();
  EXPECT_EQ(desktop_.Focus(), b.Handle());  // the label is no stop
  desktop_.PressKey(VK_DOWN);
  desktop_.PumpUntilIdle();
  EXPECT_EQ(desktop_.Focus(), a.Handle());  // wraps around
  desktop_.PressKey(VK_UP);
  desktop_.PumpUntilIdle();
  EXPECT_EQ(desktop_.Focus(), b.Handle());

  b.dlgCode = DLGC_WANTARROWS;  // a list keeps its arrows
  desktop_.PressKey(VK_UP);
  desktop_.PumpUntilIdle();
  EXPECT_EQ(desktop_.Focus(), b.Handle());
}

TEST_F(DesktopTest, KeyStateReportsAPressOnceAndAHeldKeyUntilReleased) {
  EXPECT_EQ(desktop_.GetAsyncKeyState(VK_DOWN), 0u);
  desktop_.PressKey(VK_DOWN);
  EXPECT_NE(desktop_.GetAsyncKeyState(VK_DOWN), 0u);
  EXPECT_EQ(desktop_.GetAsyncKeyState(VK_DOWN), 0u);
  desktop_.KeyDown(VK_UP);
  EXPECT_NE(desktop_.GetAsyncKeyState(VK_UP), 0u);
  EXPECT_NE(desktop_.GetAsyncKeyState(VK_UP), 0u);
  desktop_.KeyUp(VK_UP);
  EXPECT_EQ(desktop_.GetAsyncKeyState(VK_UP), 0u);
  desktop_.PumpUntilIdle();
}

TEST_F(DesktopTest, ClosingTheActiveWindowActivatesTheOneBelow) {
  RecordingWindow main(&log_, "main");
  ASSERT_TRUE(main.Create(kNoWindow, u"M", u"", WS_VISIBLE, kWorkArea, 0));
  desktop_.SetActiveWindow(main.Handle());
  auto dialog = std::make_unique<RecordingWindow>(&log_, "dialog");
  ASSERT_TRUE(dialog->Create(kNoWindow, u"D", u"", WS_VISIBLE, kWorkArea, 0));
  desktop_.SetActiveWindow(dialog->Handle());
  log_.clear();
  desktop_.DestroyWindow(dialog->Handle());
  EXPECT_EQ(desktop_.ActiveWindow(), main.Handle());
  EXPECT_EQ(log_, (std::vector<std::string>{"dialog: destroy", "main: activate"}));
}

TEST_F(DesktopTest, TextScreenShowsOnlyWhatAFullScreenWindowLeavesVisible) {
  RecordingWindow main(nullptr, "main");
  ASSERT_TRUE(main.Create(kNoWindow, u"M", u"Ferrolind", WS_VISIBLE, kWorkArea, 0));
  RecordingWindow child(nullptr, "child");
  ASSERT_TRUE(child.Create(main.Handle(), u"C", u"", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, 1));
  RecordingWindow hidden(nullptr, "hidden");
  ASSERT_TRUE(hidden.Create(main.Handle(), u"C", u"", WS_CHILD, {0, 0, 10, 10}, 2));
  {
    TextScreen screen;
    desktop_.SetWaitCursor(true);
    desktop_.RenderText(screen);
    EXPECT_EQ(screen.Lines(),
              (std::vector<std::u16string>{u"== Ferrolind == [wait]", u"main", u"  child", u"[]   []"}));
    desktop_.SetWaitCursor(false);
  }
  RecordingWindow box(nullptr, "box");
  ASSERT_TRUE(box.Create(kNoWindow, u"B", u"Note", WS_VISIBLE, {10, 60, 166, 140}, 0));
  {
    TextScreen screen;
    desktop_.RenderText(screen);
    EXPECT_EQ(screen.Lines(),
              (std::vector<std::u16string>{u"== Note ==", u"main", u"  child", u"box", u"[]   []"}));
  }
  RecordingWindow full(nullptr, "full");
  ASSERT_TRUE(full.Create(kNoWindow, u"F", u"Dialog", WS_VISIBLE, kWorkArea, 0));
  TextScreen screen;
  desktop_.RenderText(screen);
  EXPECT_EQ(screen.Lines(), (std::vector<std::u16string>{u"== Dialog ==", u"full", u"[]   []"}));
}

}  // namespace
}  // namespace platform
