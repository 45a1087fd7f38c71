#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windowing/ModuleResources.h"
#include "platform/windowing/Window.h"

namespace platform {

// Makes the control of a dialog template item for a class name; the dialog creates the
// returned window as its child with the item's text, style, rectangle and id.
using DialogControlFactory = std::function<std::unique_ptr<Window>(const DialogItemTemplate&)>;

// Adds (or replaces) the control class `className` (compared ignoring case) for every
// dialog made afterwards. STATIC, EDIT, BUTTON, SysTreeView32, SysListView32 and
// msctls_progress32 are there from the start.
void RegisterDialogControlClass(std::u16string_view className, DialogControlFactory factory);

// A modal dialog made from a template. Programs derive from it and handle messages in
// WindowProc, passing what they do not handle to Dialog::WindowProc.
//
// RunModal creates the top-level window (the template's title and rectangle), one child
// per template item by its class (an unknown class becomes a static showing the item's
// text, and is reported on the error stream), sends WM_INITDIALOG (wParam the first
// control with WS_TABSTOP, lParam `initParam`; a non-zero answer gives that control
// the focus), then runs a modal loop until EndDialog. The owner is disabled meanwhile.
// The window is destroyed before RunModal returns the end code.
//
// The default handling ends the dialog with IDCANCEL on WM_COMMAND IDCANCEL (the Back
// key of a dialog that does not override it).
//
// Text form: the controls in template order, each with its own text form; the focused
// control's first line starts with "> ", the others' with two spaces.
class Dialog : public Window {
 public:
  // -1 when the window cannot be made; IDCANCEL when a quit ends the program meanwhile.
  int RunModal(const DialogTemplate& dialog, Hwnd owner, LParam initParam = 0);
  void EndDialog(int code);
  bool Ended() const { return ended_; }
  Hwnd Owner() const { return owner_; }
  // The control with the id, or null.
  Window* Item(std::uint32_t id) const;
  template <typename T>
  T* ItemAs(std::uint32_t id) const {
    return dynamic_cast<T*>(Item(id));
  }
  // The class names of this dialog's items that no factory knew.
  const std::vector<std::u16string>& UnknownClasses() const { return unknownClasses_; }

  bool IsDialog() const override { return true; }
  bool RendersChildren() const override { return true; }
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void Paint(Canvas& canvas) override;
  void RenderText(TextScreen& screen) override;

 private:
  bool CreateControls(const DialogTemplate& dialog);

  Hwnd owner_ = kNoWindow;
  bool ended_ = false;
  int code_ = 0;
  std::vector<std::u16string> unknownClasses_;
};

// A dialog with only the default handling.
int RunDialog(const DialogTemplate& dialog, Hwnd owner, LParam initParam = 0);
// Ends the dialog `dialog` (a Dialog's handle) with `code`; false when it is none.
bool EndDialog(Hwnd dialog, int code);

}  // namespace platform
