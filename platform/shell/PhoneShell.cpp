#include "platform/shell/PhoneShell.h"

#include <atomic>

#include "platform/windowing/Desktop.h"
#include "platform/windowing/Window.h"

namespace platform {

namespace {

std::atomic<bool> g_failFullScreen{false};

}  // namespace

bool InitFullScreenDialog(Hwnd dialog, std::uint32_t flags) {
  if (g_failFullScreen.load()) return false;
  Desktop& desktop = Screen();
  Window* window = desktop.Find(dialog);
  if (!window) return false;
  if (flags & SHIDIF_SIZEDLGFULLSCREEN) {
    window->Move(kWorkArea);
    desktop.Invalidate();
  }
  return true;
}

void SetFullScreenInitFailureForTesting(bool fail) { g_failFullScreen.store(fail); }

LResult SendBackToFocusWindow(std::uint32_t message, WParam wParam, LParam lParam) {
  Desktop& desktop = Screen();
  const Hwnd focus = desktop.Focus();
  if (focus == kNoWindow) return 0;
  return desktop.SendMessage(focus, message, wParam, lParam);
}

}  // namespace platform
