#include "platform/windowing/Desktop.h"

#include <algorithm>
#include <cassert>

#include "platform/base/Keys.h"
#include "platform/graphics/Canvas.h"
#include "platform/windowing/TextScreen.h"
#include "platform/windowing/Window.h"

namespace platform {

namespace {

std::atomic<Desktop*> g_desktop{nullptr};

constexpr Color kTitleBarColor = 0x1F3F7F;
constexpr Color kTitleTextColor = 0xFFFFFF;
constexpr Color kDesktopColor = 0x000000;

}  // namespace

struct Desktop::PendingSend {
  Message message;
  LResult result = 0;
  bool done = false;
};

Desktop::Desktop() : uiThread_(std::this_thread::get_id()) {
  Desktop* expected = nullptr;
  const bool first = g_desktop.compare_exchange_strong(expected, this);
  assert(first && "one desktop per process");
  (void)first;
}

Desktop::~Desktop() {
  std::deque<Message> undelivered;
  {
    std::lock_guard lock(queueMutex_);
    shuttingDown_ = true;
    for (PendingSend* send : sends_) send->done = true;
    sends_.clear();
    undelivered.swap(posted_);
  }
  queueChanged_.notify_all();
  {
    // Released senders still touch the queue on their way out: wait until they left.
    std::unique_lock lock(queueMutex_);
    queueChanged_.wait(lock, [this] { return waitingSenders_ == 0; });
  }
  for (const Message& message : undelivered) DisposeUndelivered(message);
  // Destroy what is left, top to bottom, so owned windows are deleted.
  while (!topLevels_.empty()) DestroyWindow(topLevels_.back());
  g_desktop.store(nullptr);
}

Desktop* Desktop::Current() { return g_desktop.load(); }

Desktop& Screen() {
  Desktop* desktop = Desktop::Current();
  assert(desktop && "no desktop");
  return *desktop;
}

void Desktop::SetInputSource(InputSource* input) { input_ = input; }

// --- windows ---

Hwnd Desktop::Register(Window* window, Hwnd parent) {
  assert(OnUiThread());
  std::lock_guard lock(windowsMutex_);
  const Hwnd hwnd = nextHandle_++;
  windows_[hwnd] = window;
  if (parent == kNoWindow) {
    topLevels_.push_back(hwnd);
  } else {
    children_[parent].push_back(hwnd);
  }
  Invalidate();
  return hwnd;
}

void Desktop::Unregister(Window* window) {
  std::lock_guard lock(windowsMutex_);
  const Hwnd hwnd = window->hwnd_;
  windows_.erase(hwnd);
  if (window->parent_ == kNoWindow) {
    std::erase(topLevels_, hwnd);
  } else if (auto it = children_.find(window->parent_); it != children_.end()) {
    std::erase(it->second, hwnd);
  }
  children_.erase(hwnd);
  softKeyBars_.erase(hwnd);
  for (auto it = softKeyBars_.begin(); it != softKeyBars_.end();)
    it = it->second == hwnd ? softKeyBars_.erase(it) : std::next(it);
  Invalidate();
}

Window* Desktop::Find(Hwnd hwnd) const {
  std::lock_guard lock(windowsMutex_);
  const auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second;
}

bool Desktop::IsWindow(Hwnd hwnd) const { return Find(hwnd) != nullptr; }

void Desktop::DestroyWindow(Hwnd hwnd) {
  assert(OnUiThread());
  Window* window = Find(hwnd);
  if (!window) return;
  Deliver(hwnd, WM_DESTROY, 0, 0);
  // Children go after their parent has seen WM_DESTROY, last created first.
  for (;;) {
    const auto kids = Children(hwnd);
    if (kids.empty()) break;
    DestroyWindow(kids.back());
  }
  {
    std::lock_guard lock(queueMutex_);
    std::erase_if(timers_, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
  }
  const Hwnd parent = window->parent_;
  Unregister(window);
  window->hwnd_ = kNoWindow;
  if (focus_ == hwnd) focus_ = kNoWindow;
  if (active_ == hwnd) {
    active_ = kNoWindow;
    // The next window down the stack becomes active, as closing a dialog shows its owner.
    for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
      Window* below = Find(*it);
      if (below && below->IsVisible()) {
        SetActiveWindow(*it);
        break;
      }
    }
  }
  (void)parent;
  if (window->owned_) delete window;
}

std::vector<Hwnd> Desktop::Children(Hwnd parent) const {
  std::lock_guard lock(windowsMutex_);
  const auto it = children_.find(parent);
  return it == children_.end() ? std::vector<Hwnd>{} : it->second;
}

Window* Desktop::ChildById(Hwnd parent, std::uint32_t id) const {
  for (Hwnd child : Children(parent)) {
    Window* window = Find(child);
    if (window && window->Id() == id) return window;
  }
  return nullptr;
}

std::vector<Hwnd> Desktop::TopLevelWindows() const {
  std::lock_guard lock(windowsMutex_);
  return topLevels_;
}

Hwnd Desktop::TopLevelOf(Hwnd hwnd) const {
  Window* window = Find(hwnd);
  while (window && window->parent_ != kNoWindow) window = Find(window->parent_);
  return window ? window->hwnd_ : kNoWindow;
}

Rect Desktop::ScreenRect(Hwnd hwnd) const {
  Window* window = Find(hwnd);
  if (!window) return {};
  Rect rect = window->rect_;
  for (Window* parent = Find(window->parent_); parent; parent = Find(parent->parent_))
    rect = rect.Offset(parent->rect_.left, parent->rect_.top);
  return rect;
}

void Desktop::BringToTop(Hwnd topLevel) {
  std::lock_guard lock(windowsMutex_);
  const auto it = std::find(topLevels_.begin(), topLevels_.end(), topLevel);
  if (it == topLevels_.end()) return;
  topLevels_.erase(it);
  topLevels_.push_back(topLevel);
  Invalidate();
}

void Desktop::GiveOwnership(Window* window) { window->owned_ = true; }

void Desktop::SetFocus(Hwnd hwnd) {
  if (hwnd == focus_) return;
  if (hwnd != kNoWindow && !IsWindow(hwnd)) return;
  const Hwnd old = focus_;
  focus_ = hwnd;
  if (old != kNoWindow) Deliver(old, WM_KILLFOCUS, hwnd, 0);
  if (hwnd != kNoWindow) Deliver(hwnd, WM_SETFOCUS, old, 0);
  Invalidate();
}

void Desktop::SetActiveWindow(Hwnd topLevel) {
  if (topLevel == active_ || (topLevel != kNoWindow && !IsWindow(topLevel))) return;
  const Hwnd old = active_;
  active_ = topLevel;
  if (old != kNoWindow) Deliver(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LParam>(topLevel));
  if (topLevel != kNoWindow) {
    BringToTop(topLevel);
    Deliver(topLevel, WM_ACTIVATE, WA_ACTIVE, static_cast<LParam>(old));
  }
  Invalidate();
}

void Desktop::SetSoftKeyBar(Hwnd topLevel, Hwnd bar) {
  std::lock_guard lock(windowsMutex_);
  softKeyBars_[topLevel] = bar;
  Invalidate();
}

Hwnd Desktop::SoftKeyBar(Hwnd topLevel) const {
  std::lock_guard lock(windowsMutex_);
  const auto it = softKeyBars_.find(topLevel);
  return it == softKeyBars_.end() ? kNoWindow : it->second;
}

// --- messages ---

LResult Desktop::Deliver(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
  Window* window = Find(hwnd);
  if (!window) return 0;
  return window->WindowProc(message, wParam, lParam);
}

LResult Desktop::SendMessage(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
  if (OnUiThread()) return Deliver(hwnd, message, wParam, lParam);
  PendingSend send{{hwnd, message, wParam, lParam}};
  std::unique_lock lock(queueMutex_);
  if (shuttingDown_) return 0;
  sends_.push_back(&send);
  ++waitingSenders_;
  lock.unlock();
  Wake();
  lock.lock();
  queueChanged_.wait(lock, [&] { return send.done; });
  // The desktop may be going away: it waits for every sender to leave first.
  --waitingSenders_;
  queueChanged_.notify_all();
  return send.result;
}

bool Desktop::PostMessage(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
  {
    std::lock_guard lock(queueMutex_);
    if (shuttingDown_) return false;
    posted_.push_back({hwnd, message, wParam, lParam});
  }
  Wake();
  return true;
}

void Desktop::SetPostedDisposer(std::uint32_t message, void (*dispose)(LParam)) {
  std::lock_guard lock(queueMutex_);
  disposers_[message] = dispose;
}

void Desktop::DisposeUndelivered(const Message& message) {
  void (*dispose)(LParam) = nullptr;
  {
    std::lock_guard lock(queueMutex_);
    if (const auto it = disposers_.find(message.message); it != disposers_.end()) dispose = it->second;
  }
  if (dispose) dispose(message.lParam);
}

void Desktop::PostQuitMessage(int code) {
  {
    std::lock_guard lock(queueMutex_);
    quitPosted_ = true;
    exitCode_ = code;
  }
  Wake();
}

void Desktop::SetWindowText(Hwnd hwnd, std::u16string_view text) {
  std::u16string copy(text);
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str()));
}

void Desktop::RunPendingSends() {
  for (;;) {
    PendingSend* send = nullptr;
    {
      std::lock_guard lock(queueMutex_);
      if (sends_.empty()) return;
      send = sends_.front();
      sends_.pop_front();
    }
    const LResult result =
        Deliver(send->message.hwnd, send->message.message, send->message.wParam, send->message.lParam);
    {
      std::lock_guard lock(queueMutex_);
      send->result = result;
      send->done = true;
    }
    queueChanged_.notify_all();
  }
}

bool Desktop::TakePosted(Message* message) {
  std::lock_guard lock(queueMutex_);
  if (posted_.empty()) return false;
  *message = posted_.front();
  posted_.pop_front();
  return true;
}

DesktopClock::TimePoint Desktop::Now() const {
  const DesktopClock* clock = clock_.load();
  return clock ? clock->Now() : std::chrono::steady_clock::now();
}

bool Desktop::TakeDueTimer(Message* message) {
  std::lock_guard lock(queueMutex_);
  const auto now = Now();
  for (Timer& timer : timers_) {
    if (timer.due <= now) {
      timer.due = now + timer.period;
      *message = {timer.hwnd, WM_TIMER, timer.id, 0};
      return true;
    }
  }
  return false;
}

std::optional<std::chrono::milliseconds> Desktop::TimeToNextTimer() const {
  std::lock_guard lock(queueMutex_);
  if (timers_.empty()) return std::nullopt;
  auto next = timers_.front().due;
  for (const Timer& timer : timers_) next = std::min(next, timer.due);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Now());
  return std::max(left, std::chrono::milliseconds(0));
}

void Desktop::Wait(std::optional<std::chrono::milliseconds> timeout) {
  if (input_) {
    input_->WaitForInput(timeout);
    return;
  }
  std::unique_lock lock(queueMutex_);
  auto ready = [this] { return !posted_.empty() || !sends_.empty() || quitPosted_; };
  if (timeout) {
    queueChanged_.wait_for(lock, *timeout, ready);
  } else {
    queueChanged_.wait(lock, ready);
  }
}

void Desktop::Wake() {
  queueChanged_.notify_all();
  if (input_) input_->Wake();
}

bool Desktop::GetMessage(Message* message) {
  assert(OnUiThread());
  for (;;) {
    RunPendingSends();
    {
      std::lock_guard lock(queueMutex_);
      // Posted messages are handled before the quit, as the phone does.
      if (posted_.empty() && quitPosted_) {
        *message = {kNoWindow, WM_QUIT, static_cast<WParam>(exitCode_), 0};
        return false;
      }
    }
    if (TakePosted(message) || TakeDueTimer(message)) return true;
    Wait(TimeToNextTimer());
  }
}

void Desktop::DispatchMessage(const Message& message) {
  if (message.hwnd == kNoWindow && message.message == WM_KEYDOWN) {
    RouteKey(static_cast<std::uint32_t>(message.wParam));
  } else if (message.message == WM_PLATFORM_RAISE) {
    SetActiveWindow(TopWindow());
  } else if (message.hwnd == kNoWindow && message.message == WM_CHAR) {
    if (focus_ != kNoWindow) Deliver(focus_, WM_CHAR, message.wParam, message.lParam);
  } else if (Find(message.hwnd) == nullptr) {
    DisposeUndelivered(message);
  } else {
    Deliver(message.hwnd, message.message, message.wParam, message.lParam);
  }
  Invalidate();
}

int Desktop::RunMessageLoop() {
  Message message;
  while (GetMessage(&message)) DispatchMessage(message);
  std::lock_guard lock(queueMutex_);
  quitPosted_ = false;
  return exitCode_;
}

void Desktop::RunModalLoop(const std::function<bool()>& finished) {
  Message message;
  while (!finished()) {
    if (!GetMessage(&message)) return;  // the quit stays posted for the outer loop
    DispatchMessage(message);
  }
}

void Desktop::PumpUntilIdle() {
  assert(OnUiThread());
  Message message;
  for (;;) {
    RunPendingSends();
    if (!TakePosted(&message) && !TakeDueTimer(&message)) return;
    DispatchMessage(message);
  }
}

bool Desktop::IsIdle() const {
  std::lock_guard lock(queueMutex_);
  return posted_.empty() && sends_.empty();
}

std::uint32_t Desktop::SetTimer(Hwnd hwnd, std::uint32_t id, std::uint32_t periodMs) {
  const auto period = std::chrono::milliseconds(periodMs);
  {
    std::lock_guard lock(queueMutex_);
    const auto due = Now() + period;
    for (Timer& timer : timers_) {
      if (timer.hwnd == hwnd && timer.id == id) {
        timer.period = period;
        timer.due = due;
        return id;
      }
    }
    timers_.push_back({hwnd, id, period, due});
  }
  Wake();
  return id;
}

bool Desktop::KillTimer(Hwnd hwnd, std::uint32_t id) {
  std::lock_guard lock(queueMutex_);
  return std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

// --- input ---

void Desktop::PressKey(std::uint32_t vk) {
  {
    std::lock_guard lock(keyMutex_);
    keyPressedSinceQuery_[vk] = true;
  }
  PostMessage(kNoWindow, WM_KEYDOWN, vk, 0);
}

void Desktop::TypeText(std::u16string_view text) {
  for (char16_t c : text) PostMessage(kNoWindow, WM_CHAR, c, 0);
}

void Desktop::KeyDown(std::uint32_t vk) {
  {
    std::lock_guard lock(keyMutex_);
    keyDown_[vk] = true;
    keyPressedSinceQuery_[vk] = true;
  }
  PostMessage(kNoWindow, WM_KEYDOWN, vk, 0);
}

void Desktop::KeyUp(std::uint32_t vk) {
  std::lock_guard lock(keyMutex_);
  keyDown_[vk] = false;
}

std::uint32_t Desktop::GetAsyncKeyState(std::uint32_t vk) {
  std::lock_guard lock(keyMutex_);
  std::uint32_t state = 0;
  if (keyDown_[vk]) state |= 0x8000;
  if (keyPressedSinceQuery_[vk]) state |= 0x0001;
  keyPressedSinceQuery_[vk] = false;
  return state;
}

Hwnd Desktop::TopWindow() const {
  const auto stack = TopLevelWindows();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    Window* window = Find(*it);
    if (window && window->IsVisible()) return *it;
  }
  return kNoWindow;
}

void Desktop::RouteKey(std::uint32_t vk) {
  const Hwnd top = TopWindow();
  if (top == kNoWindow) return;
  const Hwnd bar = SoftKeyBar(top);
  const LResult focusCode = focus_ != kNoWindow ? Deliver(focus_, WM_GETDLGCODE, vk, 0) : 0;

  if (vk == VK_TSOFT1 || vk == VK_TSOFT2) {
    // A window without a bar of its own (a menu, a message box) takes the soft keys itself.
    Deliver(bar != kNoWindow ? bar : (focus_ != kNoWindow ? focus_ : top), WM_KEYDOWN, vk, 0);
    return;
  }
  if (vk == VK_TBACK) {
    // The bar answers non-zero when the Back key is overridden and it has notified.
    if (bar != kNoWindow && Deliver(bar, WM_KEYDOWN, vk, 0) != 0) return;
    if (focusCode & DLGC_WANTALLKEYS) {
      Deliver(focus_, WM_KEYDOWN, vk, 0);
      return;
    }
    Deliver(top, WM_COMMAND, IDCANCEL, 0);
    return;
  }

  Window* topWindow = Find(top);
  const bool inDialog = topWindow && topWindow->IsDialog();
  if (inDialog && (vk == VK_UP || vk == VK_DOWN) && !(focusCode & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))) {
    MoveDialogFocus(top, vk == VK_DOWN);
    return;
  }
  const Hwnd target = focus_ != kNoWindow && TopLevelOf(focus_) == top ? focus_ : top;
  Deliver(target, WM_KEYDOWN, vk, 0);
  if (const char16_t c = KeyCharacter(vk)) Deliver(target, WM_CHAR, c, 0);
  Deliver(target, WM_KEYUP, vk, 0);
}

void Desktop::MoveDialogFocus(Hwnd dialog, bool forward) {
  std::vector<Hwnd> stops;
  for (Hwnd child : Children(dialog)) {
    Window* window = Find(child);
    if (window && window->IsVisible() && window->IsEnabled() && (window->Style() & WS_TABSTOP))
      stops.push_back(child);
  }
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), focus_);
  if (it == stops.end()) {
    SetFocus(forward ? stops.front() : stops.back());
  } else if (forward) {
    SetFocus(std::next(it) == stops.end() ? stops.front() : *std::next(it));
  } else {
    SetFocus(it == stops.begin() ? stops.back() : *std::prev(it));
  }
}

// --- output ---

void Desktop::PaintWindow(Window& window, Canvas& canvas) {
  Canvas::State state(canvas);
  canvas.EnterArea(window.WindowRect());
  window.Paint(canvas);
  for (Hwnd child : Children(window.Handle())) {
    Window* kid = Find(child);
    if (kid && kid->IsVisible() && !IsSoftKeyBar(child)) PaintWindow(*kid, canvas);
  }
}

void Desktop::RenderWindow(Window& window, TextScreen& screen) {
  window.RenderText(screen);
  if (window.RendersChildren()) return;
  TextScreen::Indent indent(screen);
  for (Hwnd child : Children(window.Handle())) {
    Window* kid = Find(child);
    if (kid && kid->IsVisible() && !IsSoftKeyBar(child)) RenderWindow(*kid, screen);
  }
}

bool Desktop::IsSoftKeyBar(Hwnd hwnd) const {
  std::lock_guard lock(windowsMutex_);
  for (const auto& [topLevel, bar] : softKeyBars_)
    if (bar == hwnd) return true;
  return false;
}

std::vector<Hwnd> Desktop::VisibleStack() const {
  // From the top down to the first window that covers the whole work area: what lies
  // below it cannot be seen.
  std::vector<Hwnd> stack;
  const auto all = TopLevelWindows();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Window* window = Find(*it);
    if (!window || !window->IsVisible()) continue;
    stack.push_back(*it);
    const Rect& r = window->WindowRect();
    if (r.left <= kWorkArea.left && r.top <= kWorkArea.top && r.right >= kWorkArea.right &&
        r.bottom >= kWorkArea.bottom)
      break;
  }
  std::reverse(stack.begin(), stack.end());
  return stack;
}

Hwnd Desktop::ShownSoftKeyBar() const {
  const auto all = TopLevelWindows();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Window* window = Find(*it);
    if (!window || !window->IsVisible()) continue;
    if (const Hwnd bar = SoftKeyBar(*it); bar != kNoWindow) return bar;
  }
  return kNoWindow;
}

std::u16string Desktop::Title() const {
  const Hwnd top = TopWindow();
  Window* window = Find(top);
  return window ? window->Text() : std::u16string();
}

void Desktop::Paint(Canvas& canvas) {
  assert(OnUiThread());
  canvas.FillRect(kScreenRect, kDesktopColor);
  for (Hwnd hwnd : VisibleStack())
    if (Window* window = Find(hwnd)) PaintWindow(*window, canvas);

  const Rect titleBar{0, 0, kScreenWidth, kTitleBarHeight};
  canvas.FillRect(titleBar, kTitleBarColor);
  const FontSpec titleFont{9, true};
  canvas.DrawTextInRect(Title(), {4, 0, kScreenWidth - 24, kTitleBarHeight}, titleFont, kTitleTextColor,
                        kTextVCenter | kTextEndEllipsis);
  if (waitCursor_) {
    // An hourglass at the right end of the title bar.
    const int x = kScreenWidth - 16, y = 3;
    canvas.FrameRect({x, y, x + 10, y + 14}, kTitleTextColor);
    canvas.Line({x + 1, y + 1}, {x + 8, y + 12}, kTitleTextColor);
    canvas.Line({x + 8, y + 1}, {x + 1, y + 12}, kTitleTextColor);
  }

  canvas.FillRect(kSoftKeyArea, 0x000000);
  if (Window* bar = Find(ShownSoftKeyBar())) {
    Canvas::State state(canvas);
    canvas.EnterArea(kSoftKeyArea);
    bar->Paint(canvas);
  }
}

void Desktop::RenderText(TextScreen& screen) {
  assert(OnUiThread());
  std::u16string title = u"== " + Title() + u" ==";
  if (waitCursor_) title += u" [wait]";
  screen.Line(title);
  for (Hwnd hwnd : VisibleStack())
    if (Window* window = Find(hwnd)) RenderWindow(*window, screen);
  if (Window* bar = Find(ShownSoftKeyBar())) {
    bar->RenderText(screen);
  } else {
    screen.Line(u"[]   []");
  }
}

}  // namespace platform
