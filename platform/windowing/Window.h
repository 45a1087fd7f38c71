#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Messages.h"

namespace platform {

class Canvas;
class TextScreen;

// Window style bits.
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_EX_NOACTIVATE = 0x08000000;  // extended style

// A window of the phone. Program windows derive from it and handle messages in
// WindowProc; controls are windows of the platform. A window object outlives its handle:
// it is created with Create, destroyed with DestroyWindow (or its own destruction), and
// the platform deletes only the windows it was given to own (see CreateOwned).
class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Registers the window and sends WM_CREATE; false (and no handle) when WM_CREATE
  // answers -1. `rect` is in the parent's client coordinates (screen for top-level).
  bool Create(Hwnd parent, std::u16string_view className, std::u16string_view text, std::uint32_t style,
              const Rect& rect, std::uint32_t id, std::uint32_t exStyle = 0);

  Hwnd Handle() const { return hwnd_; }
  Hwnd Parent() const { return parent_; }
  std::uint32_t Id() const { return id_; }
  const std::u16string& ClassName() const { return className_; }
  const std::u16string& Text() const { return text_; }
  std::uint32_t Style() const { return style_; }
  std::uint32_t ExStyle() const { return exStyle_; }
  const Rect& WindowRect() const { return rect_; }  // in the parent's client coordinates
  Rect ClientRect() const { return {0, 0, rect_.Width(), rect_.Height()}; }
  bool IsVisible() const { return (style_ & WS_VISIBLE) != 0; }
  bool IsEnabled() const { return (style_ & WS_DISABLED) == 0; }
  bool HasFocus() const;

  // The message handler; the default handles what every window does.
  virtual LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam);
  LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam);

  // Painting in client coordinates; children are painted after their parent.
  virtual void Paint(Canvas& canvas);
  // The window's lines on the text screen; children are rendered after it, indented.
  virtual void RenderText(TextScreen& screen);
  // Whether children render on their own after RenderText (false when the window
  // renders them itself, as a dialog does in its own order).
  virtual bool RendersChildren() const { return false; }
  // Dialogs move the focus between their controls with up and down.
  virtual bool IsDialog() const { return false; }

  void SetText(std::u16string_view text);
  void SetStyle(std::uint32_t style) { style_ = style; }
  void Move(const Rect& rect) { rect_ = rect; }
  void Show(bool visible);
  void Enable(bool enabled);
  std::vector<Hwnd> Children() const;

 private:
  friend class Desktop;
  Hwnd hwnd_ = kNoWindow;
  Hwnd parent_ = kNoWindow;
  std::uint32_t id_ = 0;
  std::u16string className_;
  std::u16string text_;
  std::uint32_t style_ = 0;
  std::uint32_t exStyle_ = 0;
  Rect rect_;
  bool owned_ = false;  // deleted by the platform when destroyed
};

}  // namespace platform
