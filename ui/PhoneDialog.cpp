#include "ui/PhoneDialog.h"

#include "platform/base/Keys.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/SoftKeyBar.h"
#include "platform/shell/PhoneShell.h"
#include "platform/windowing/Desktop.h"
#include "resources/StringTable.h"

namespace ferrolind {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

namespace {
constexpr std::uint32_t kFullScreen = platform::SHIDIF_SIZEDLGFULLSCREEN;
constexpr std::uint32_t kFullScreenDone =
    platform::SHIDIF_DONEBUTTON | platform::SHIDIF_SIZEDLGFULLSCREEN | platform::SHIDIF_SIPDOWN;
}  // namespace

PhoneDialog::PhoneDialog(std::uint32_t templateId, std::uint16_t softKeyBarId, FailureReports reports)
    : templateId_(templateId), softKeyBarId_(softKeyBarId), reports_(reports) {}

int PhoneDialog::RunModal(Hwnd owner) {
  const platform::DialogTemplate* dialog = ActiveResources().Dialog(templateId_);
  if (!dialog) return -1;
  endCode_ = Dialog::RunModal(*dialog, owner);
  return endCode_;
}

void PhoneDialog::EndWith(int code) {
  endCode_ = code;
  EndDialog(code);
}

LResult PhoneDialog::OnInitDialog() {
  InitPhoneDialog();
  return 1;
}

bool PhoneDialog::OnCommand(std::uint32_t, std::uint32_t, LParam) { return false; }

LResult PhoneDialog::OnMessage(std::uint32_t message, WParam wParam, LParam lParam) {
  return Dialog::WindowProc(message, wParam, lParam);
}

bool PhoneDialog::InitPhoneDialog() {
  if (!platform::InitFullScreenDialog(Handle(), kFullScreen)) {
    if (reports_ == FailureReports::All)
      platform::MessageBox(Handle(), u"Init dialog failed", u"Debug", platform::MB_OK);
    EndWith(1);
    return false;
  }
  softKeyBar_ = platform::CreateSoftKeyBar(Handle(), softKeyBarId_, ActiveResources());
  if (softKeyBar_ == platform::kNoWindow) {
    if (reports_ != FailureReports::None)
      platform::MessageBox(Handle(), u"Dialog failed", u"Debug", platform::MB_OK);
    EndWith(2);
    return false;
  }
  return true;
}

void PhoneDialog::OverrideBackKey() {
  if (auto* bar = platform::SoftKeyBar::FromHandle(softKeyBar_)) bar->OverrideBackKey(true);
}

LResult PhoneDialog::ForwardBackKey(WParam wParam, LParam lParam) {
  if (platform::HiWord(static_cast<std::uintptr_t>(lParam)) == platform::VK_TBACK)
    platform::SendBackToFocusWindow(platform::WM_HOTKEY, wParam, lParam);
  return 0;
}

void PhoneDialog::CentreAndClamp() {
  platform::Desktop& desktop = platform::Screen();
  const platform::Rect work = platform::kWorkArea;
  platform::Rect rect = WindowRect();
  const int width = rect.Width();
  const int height = rect.Height();

  // Over the owner when it is visible, else over the work area. Top-level windows have
  // screen coordinates, so the owner's window rectangle is its place on the screen.
  platform::Rect over = work;
  if (platform::Window* owner = desktop.Find(Owner()); owner && owner->IsVisible())
    over = desktop.ScreenRect(Owner());
  rect.left = over.left + (over.Width() - width) / 2;
  rect.top = over.top + (over.Height() - height) / 2;

  // Inside the work area: crossing the left or top edge moves it to that edge, crossing
  // the right or bottom edge moves it so that it ends there.
  if (rect.left < work.left) rect.left = work.left;
  if (rect.top < work.top) rect.top = work.top;
  if (rect.left + width > work.right) rect.left = work.right - width;
  if (rect.top + height > work.bottom) rect.top = work.bottom - height;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  Move(rect);
}

LResult PhoneDialog::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case platform::WM_INITDIALOG: {
      const LResult result = OnInitDialog();
      if (!Ended()) {
        CentreAndClamp();
        platform::InitFullScreenDialog(Handle(), kFullScreenDone);
      }
      return result;
    }
    case platform::WM_COMMAND: {
      const std::uint32_t id = platform::LoWord(wParam);
      if (OnCommand(id, platform::HiWord(wParam), lParam)) return 0;
      // Only commands end a dialog: a notification from a control with a small id does not.
      if (id >= 1 && id <= 7 && platform::HiWord(wParam) == 0) {
        EndWith(static_cast<int>(id));
        return 0;
      }
      return OnMessage(message, wParam, lParam);
    }
    default: return OnMessage(message, wParam, lParam);
  }
}

}  // namespace ferrolind
