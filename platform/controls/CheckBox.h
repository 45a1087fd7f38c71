#pragma once

#include <cstdint>

#include "platform/windowing/Window.h"

namespace platform {

// Button styles of a check box (class BUTTON).
inline constexpr std::uint32_t BS_CHECKBOX = 0x0002;      // the parent changes the state
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x0003;  // the box toggles itself
inline constexpr std::uint32_t BS_TYPEMASK = 0x000F;

inline constexpr std::uint32_t BST_UNCHECKED = 0;
inline constexpr std::uint32_t BST_CHECKED = 1;

inline constexpr std::uint32_t BM_GETCHECK = 0x00F0;
inline constexpr std::uint32_t BM_SETCHECK = 0x00F1;  // wParam BST_*
// WM_COMMAND to the parent when the box is pressed: wParam MakeLong(id, BN_CLICKED).
inline constexpr std::uint32_t BN_CLICKED = 0;

// A check box with its label. The action key presses it: an automatic box toggles, then
// the parent is told BN_CLICKED. Text form: "[x] label" or "[ ] label".
class CheckBox : public Window {
 public:
  bool IsChecked() const { return checked_; }
  void SetCheck(bool checked);
  bool IsAuto() const { return (Style() & BS_TYPEMASK) != BS_CHECKBOX; }

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void Paint(Canvas& canvas) override;
  void RenderText(TextScreen& screen) override;

  // Where the label is drawn, right of the box, in the client area `client`; a longer
  // label ends in "…".
  static Rect LabelArea(const Rect& client);

 private:
  static constexpr int kBoxSize = 11;

  bool checked_ = false;
};

}  // namespace platform
