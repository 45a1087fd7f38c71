#include "platform/controls/SoftKeyBar.h"

#include <atomic>

#include "platform/base/Keys.h"
#include "platform/controls/PopupMenu.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace platform {

namespace {

std::atomic<bool> g_failForTesting{false};

}  // namespace

void SetSoftKeyBarFailureForTesting(bool fail) { g_failForTesting.store(fail); }

SoftKeyBar::SoftKeyBar(std::vector<SoftKeyButton> buttons, std::unique_ptr<Menu> menu)
    : buttons_(std::move(buttons)), menu_(std::move(menu)) {}

SoftKeyBar* SoftKeyBar::FromHandle(Hwnd bar) { return Screen().FindAs<SoftKeyBar>(bar); }

SoftKeyButton* SoftKeyBar::Find(std::uint32_t command) {
  for (SoftKeyButton& button : buttons_)
    if (button.command == command) return &button;
  return nullptr;
}

const SoftKeyButton* SoftKeyBar::Find(std::uint32_t command) const {
  return const_cast<SoftKeyBar*>(this)->Find(command);
}

Menu* SoftKeyBar::ButtonPopup(std::uint32_t command) const {
  const SoftKeyButton* button = Find(command);
  if (!button || !menu_ || button->popupIndex == SoftKeyBarRecord::kNoPopup) return nullptr;
  return menu_->SubmenuAt(button->popupIndex);
}

bool SoftKeyBar::SetButtonText(std::uint32_t command, std::u16string_view caption) {
  SoftKeyButton* button = Find(command);
  if (!button) return false;
  button->caption = caption;
  Screen().Invalidate();
  return true;
}

bool SoftKeyBar::EnableButton(std::uint32_t command, bool enabled) {
  SoftKeyButton* button = Find(command);
  if (!button) return false;
  button->enabled = enabled;
  Screen().Invalidate();
  return true;
}

bool SoftKeyBar::IsButtonEnabled(std::uint32_t command) const {
  const SoftKeyButton* button = Find(command);
  return button && button->enabled;
}

std::u16string SoftKeyBar::ButtonText(std::uint32_t command) const {
  const SoftKeyButton* button = Find(command);
  return button ? button->caption : std::u16string();
}

void SoftKeyBar::OverrideBackKey(bool notify) {
  overrideBack_ = true;
  notifyBack_ = notify;
}

void SoftKeyBar::RestoreBackKey() {
  overrideBack_ = false;
  notifyBack_ = false;
}

void SoftKeyBar::Press(std::size_t index) {
  if (index >= buttons_.size() || !buttons_[index].enabled) return;
  const SoftKeyButton& button = buttons_[index];
  if (Menu* popup = ButtonPopup(button.command)) {
    const bool left = index == 0;
    TrackPopup(Parent(), *popup, {left ? 0 : kScreenWidth, kWorkArea.bottom},
               (left ? TPM_LEFTALIGN : TPM_RIGHTALIGN) | TPM_BOTTOMALIGN);
    return;
  }
  Screen().PostMessage(Parent(), WM_COMMAND, MakeLong(button.command, 0), static_cast<LParam>(Handle()));
}

LResult SoftKeyBar::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_TSOFT1 || wParam == VK_TSOFT2) {
        Press(wParam == VK_TSOFT1 ? 0 : 1);
        return 1;
      }
      if (wParam == VK_TBACK && overrideBack_) {
        if (notifyBack_)
          Screen().SendMessage(Parent(), WM_HOTKEY, Id(), static_cast<LParam>(MakeLong(0, VK_TBACK)));
        return 1;
      }
      return 0;
    case SHCMBM_OVERRIDEKEY: {
      if (wParam != VK_TBACK) return 0;
      const std::uint32_t mask = LoWord(static_cast<std::uintptr_t>(lParam));
      const std::uint32_t value = HiWord(static_cast<std::uintptr_t>(lParam));
      const bool noDefault = (mask & SHMBOF_NODEFAULT) ? (value & SHMBOF_NODEFAULT) != 0 : overrideBack_;
      const bool notify = (mask & SHMBOF_NOTIFY) ? (value & SHMBOF_NOTIFY) != 0 : notifyBack_;
      if (noDefault) {
        OverrideBackKey(notify);
      } else {
        RestoreBackKey();
      }
      return 1;
    }
    case SKBM_ENABLEBUTTON: return EnableButton(static_cast<std::uint32_t>(wParam), lParam != 0) ? 1 : 0;
    case SKBM_SETBUTTONTEXT:
      return SetButtonText(static_cast<std::uint32_t>(wParam),
                           lParam ? reinterpret_cast<const char16_t*>(lParam) : u"")
                 ? 1
                 : 0;
    default: return DefaultProc(message, wParam, lParam);
  }
}

void SoftKeyBar::Paint(Canvas& canvas) {
  const Rect client = ClientRect();
  canvas.FillRect(client, kColorSoftKeyBar);
  for (std::size_t i = 0; i < buttons_.size() && i < 2; ++i) {
    const SoftKeyButton& button = buttons_[i];
    const Color color = button.enabled ? kColorSoftKeyText : kColorSoftKeyGrayText;
    canvas.DrawTextInRect(button.caption, CaptionArea(i, client), kControlBoldFont, color,
                          (i == 0 ? kTextLeft : kTextRight) | kTextVCenter | kTextEndEllipsis);
  }
}

Rect SoftKeyBar::CaptionArea(std::size_t index, const Rect& client) {
  const int half = client.Width() / 2;
  return index == 0 ? Rect{4, 0, half - 2, client.bottom}
                    : Rect{half + 2, 0, client.right - 4, client.bottom};
}

void SoftKeyBar::RenderText(TextScreen& screen) {
  auto caption = [&](std::size_t i) -> std::u16string {
    if (i >= buttons_.size()) return u"[]";
    const SoftKeyButton& button = buttons_[i];
    return button.enabled ? u"[" + button.caption + u"]" : u"[(" + button.caption + u")]";
  };
  screen.Line(caption(0) + u"   " + caption(1));
}

Hwnd CreateSoftKeyBar(Hwnd parent, std::vector<SoftKeyButton> buttons, std::unique_ptr<Menu> menu,
                      std::uint32_t barId) {
  Desktop& desktop = Screen();
  if (!desktop.IsWindow(parent)) return kNoWindow;
  auto bar = std::make_unique<SoftKeyBar>(std::move(buttons), std::move(menu));
  // A child of its parent so it goes with it, but never painted among its children:
  // the desktop draws it in the soft-key area.
  if (!bar->Create(parent, u"SoftKeyBar", u"", WS_CHILD, {0, 0, kSoftKeyArea.Width(), kSoftKeyArea.Height()},
                   barId))
    return kNoWindow;
  SoftKeyBar* owned = bar.release();
  desktop.GiveOwnership(owned);
  desktop.SetSoftKeyBar(desktop.TopLevelOf(parent), owned->Handle());
  return owned->Handle();
}

Hwnd CreateSoftKeyBar(Hwnd parent, std::uint16_t barId, const ModuleResources& resources) {
  if (g_failForTesting.load()) return kNoWindow;
  const std::optional<SoftKeyBarRecord> record = SoftKeyBarRecord::Parse(resources.RcData(barId));
  if (!record) return kNoWindow;
  const MenuTemplate* menuTemplate = resources.Menu(record->menuId);
  if (!menuTemplate) return kNoWindow;
  std::unique_ptr<Menu> menu = Menu::FromTemplate(*menuTemplate);
  std::vector<SoftKeyButton> buttons;
  for (const SoftKeyBarRecord::Button& b : record->buttons) {
    const std::u16string* caption = resources.String(b.captionId);
    if (!caption) return kNoWindow;
    if (b.popupIndex != SoftKeyBarRecord::kNoPopup && !menu->SubmenuAt(b.popupIndex)) return kNoWindow;
    SoftKeyButton button;
    button.command = b.command;
    button.caption = *caption;
    button.enabled = (b.state & SoftKeyBarRecord::kStateEnabled) != 0;
    button.popupIndex = b.popupIndex;
    buttons.push_back(std::move(button));
  }
  return CreateSoftKeyBar(parent, std::move(buttons), std::move(menu), barId);
}

}  // namespace platform
