#pragma once

#include <cstdint>

#include "platform/controls/Dialog.h"

namespace ferrolind {

// Which set-up failures a dialog reports to the user before it ends.
enum class FailureReports { None, SoftKeyBarOnly, All };

// The frame of every dialog of the program: modal, full screen, built from a template
// of the active resources, with a soft-key bar instead of buttons. A dialog ends with
// the command id of the soft key that closed it; ids 1 to 7 end any dialog that does
// not handle them itself.
class PhoneDialog : public platform::Dialog {
 public:
  PhoneDialog(std::uint32_t templateId, std::uint16_t softKeyBarId, FailureReports reports);

  // Runs the dialog over `owner` (callers pass the active window); the end code.
  int RunModal(platform::Hwnd owner);
  void EndWith(int code);
  std::uint32_t TemplateId() const { return templateId_; }
  int EndCode() const { return endCode_; }

 protected:
  // The dialog's own start step. The default only sets up the frame.
  virtual platform::LResult OnInitDialog();
  // The dialog's own commands; true when handled.
  virtual bool OnCommand(std::uint32_t id, std::uint32_t notifyCode, platform::LParam lParam);
  // The dialog's other messages; the default is the platform's handling.
  virtual platform::LResult OnMessage(std::uint32_t message, platform::WParam wParam,
                                      platform::LParam lParam);

  // Full-screen set-up and the soft-key bar; false (and the dialog ended with 1 or 2)
  // when either fails.
  bool InitPhoneDialog();
  // The Back key reaches the dialog as WM_HOTKEY instead of closing it.
  void OverrideBackKey();
  // Hands a Back-key WM_HOTKEY to the focused edit field, which deletes before the caret.
  platform::LResult ForwardBackKey(platform::WParam wParam, platform::LParam lParam);
  platform::Hwnd SoftKeyBarHandle() const { return softKeyBar_; }

 private:
  platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) final;
  void CentreAndClamp();

  std::uint32_t templateId_;
  std::uint16_t softKeyBarId_;
  FailureReports reports_;
  platform::Hwnd softKeyBar_ = platform::kNoWindow;
  int endCode_ = 0;
};

}  // namespace ferrolind
