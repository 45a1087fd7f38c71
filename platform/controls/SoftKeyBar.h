#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/Menu.h"
#include "platform/controls/SoftKeyBarRecord.h"
#include "platform/windowing/ModuleResources.h"
#include "platform/windowing/Window.h"

namespace platform {

// The Back-key override message of the soft-key bar: wParam the key (VK_TBACK), lParam
// MakeLong(mask, value) of the SHMBOF_* bits. Without SHMBOF_NODEFAULT in the value the
// key gets its default handling back.
inline constexpr std::uint32_t SHCMBM_OVERRIDEKEY = 0x0593;
inline constexpr std::uint32_t SHMBOF_NODEFAULT = 0x1;
inline constexpr std::uint32_t SHMBOF_NOTIFY = 0x2;
// Messages for changing a bar from another thread (through Desktop::SendMessage).
// wParam the button's command id; lParam non-zero to enable / the new caption
// (const char16_t*, zero-terminated).
inline constexpr std::uint32_t SKBM_ENABLEBUTTON = WM_USER + 1;
inline constexpr std::uint32_t SKBM_SETBUTTONTEXT = WM_USER + 64;

// One soft key of a bar made in code.
struct SoftKeyButton {
  std::uint32_t command = 0;
  std::u16string caption;
  bool enabled = true;
  std::uint16_t popupIndex = SoftKeyBarRecord::kNoPopup;  // a submenu of the bar's menu
};

// The phone's menu bar: the two soft keys below the work area. The first button is the
// left soft key, the second the right one. A key whose button has a popup opens it
// (commands go to the bar's parent as posted WM_COMMAND); a key without one posts its
// command id to the parent (low word of wParam, lParam the bar). A missing or disabled
// button does nothing.
//
// Back: the desktop asks the bar first. Without an override the bar answers 0 and the
// key gets its default handling; after OverrideBackKey it answers 1, and with
// notification the parent gets WM_HOTKEY (wParam the bar's id, lParam
// MakeLong(0, VK_TBACK)).
//
// Text form: "[left]   [right]" with "[]" for a missing button and "[(caption)]" for a
// disabled one.
class SoftKeyBar : public Window {
 public:
  SoftKeyBar(std::vector<SoftKeyButton> buttons, std::unique_ptr<Menu> menu);

  static SoftKeyBar* FromHandle(Hwnd bar);

  std::size_t ButtonCount() const { return buttons_.size(); }
  const SoftKeyButton& ButtonAt(std::size_t index) const { return buttons_[index]; }
  // The popup of the button with the command id; null when it has none.
  Menu* ButtonPopup(std::uint32_t command) const;
  // The whole menu resource the bar was made with (null for a bar without one).
  Menu* BarMenu() const { return menu_.get(); }
  bool SetButtonText(std::uint32_t command, std::u16string_view caption);
  bool EnableButton(std::uint32_t command, bool enabled);
  bool IsButtonEnabled(std::uint32_t command) const;
  std::u16string ButtonText(std::uint32_t command) const;

  // After this the Back key never gets its default handling; with `notify` the parent
  // gets WM_HOTKEY for it.
  void OverrideBackKey(bool notify);
  void RestoreBackKey();
  bool BackKeyOverridden() const { return overrideBack_; }

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void Paint(Canvas& canvas) override;
  void RenderText(TextScreen& screen) override;

  // Where the caption of button 0 (left) or 1 (right) is drawn in a bar's client area;
  // a longer caption ends in "…".
  static Rect CaptionArea(std::size_t index, const Rect& client);

 private:
  SoftKeyButton* Find(std::uint32_t command);
  const SoftKeyButton* Find(std::uint32_t command) const;
  void Press(std::size_t index);

  std::vector<SoftKeyButton> buttons_;
  std::unique_ptr<Menu> menu_;
  bool overrideBack_ = false;
  bool notifyBack_ = false;
};

// Makes the bar of record `barId` of `resources` for `parent` and shows it while
// parent's top-level window is on top. kNoWindow when the record is missing or
// malformed, its menu is missing, a popup index names no popup of the menu, or a
// caption string is missing.
Hwnd CreateSoftKeyBar(Hwnd parent, std::uint16_t barId, const ModuleResources& resources);
// A bar made in code (message boxes use one); `menu` holds the buttons' popups.
Hwnd CreateSoftKeyBar(Hwnd parent, std::vector<SoftKeyButton> buttons, std::unique_ptr<Menu> menu = nullptr,
                      std::uint32_t barId = 0);

// Makes every following CreateSoftKeyBar from a record fail, so that tests can reach
// the program's handling of that failure.
void SetSoftKeyBarFailureForTesting(bool fail);

}  // namespace platform
