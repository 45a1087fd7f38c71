#include "platform/windowing/Window.h"

#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace platform {

Window::~Window() {
  // A window object that goes away takes its handle with it; the platform does not
  // delete it a second time.
  owned_ = false;
  if (hwnd_ != kNoWindow) {
    if (Desktop* desktop = Desktop::Current()) desktop->DestroyWindow(hwnd_);
  }
}

bool Window::Create(Hwnd parent, std::u16string_view className, std::u16string_view text, std::uint32_t style,
                    const Rect& rect, std::uint32_t id, std::uint32_t exStyle) {
  Desktop& desktop = Screen();
  parent_ = parent;
  className_ = className;
  text_ = text;
  style_ = style;
  exStyle_ = exStyle;
  rect_ = rect;
  id_ = id;
  hwnd_ = desktop.Register(this, parent);
  if (WindowProc(WM_CREATE, 0, 0) == -1) {
    desktop.DestroyWindow(hwnd_);
    return false;
  }
  return true;
}

bool Window::HasFocus() const {
  Desktop* desktop = Desktop::Current();
  return desktop && hwnd_ != kNoWindow && desktop->Focus() == hwnd_;
}

LResult Window::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  return DefaultProc(message, wParam, lParam);
}

LResult Window::DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_SETTEXT:
      text_ = lParam ? std::u16string(reinterpret_cast<const char16_t*>(lParam)) : std::u16string();
      if (Desktop* desktop = Desktop::Current()) desktop->Invalidate();
      return 1;
    case WM_CLOSE: Screen().DestroyWindow(hwnd_); return 0;
    default: return 0;
  }
}

void Window::Paint(Canvas&) {}

void Window::RenderText(TextScreen&) {}

void Window::SetText(std::u16string_view text) {
  std::u16string copy(text);
  WindowProc(WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str()));
}

void Window::Show(bool visible) {
  const bool was = IsVisible();
  style_ = visible ? (style_ | WS_VISIBLE) : (style_ & ~WS_VISIBLE);
  if (was != visible && hwnd_ != kNoWindow) {
    WindowProc(WM_SHOWWINDOW, visible ? 1 : 0, 0);
    Screen().Invalidate();
  }
}

void Window::Enable(bool enabled) {
  const bool was = IsEnabled();
  style_ = enabled ? (style_ & ~WS_DISABLED) : (style_ | WS_DISABLED);
  if (was != enabled && hwnd_ != kNoWindow) {
    WindowProc(WM_ENABLE, enabled ? 1 : 0, 0);
    Screen().Invalidate();
  }
}

std::vector<Hwnd> Window::Children() const {
  return hwnd_ == kNoWindow ? std::vector<Hwnd>{} : Screen().Children(hwnd_);
}

}  // namespace platform
