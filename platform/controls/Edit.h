#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/windowing/Window.h"

namespace platform {

// Edit styles.
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_NUMBER = 0x2000;  // digits only

// Notifications to the parent: WM_COMMAND, wParam MakeLong(id, code), lParam the edit.
inline constexpr std::uint32_t EN_SETFOCUS = 0x0100;
inline constexpr std::uint32_t EN_KILLFOCUS = 0x0200;
inline constexpr std::uint32_t EN_CHANGE = 0x0300;
inline constexpr std::uint32_t EN_MAXTEXT = 0x0501;

// Messages, for callers on other threads (through Desktop::SendMessage).
inline constexpr std::uint32_t EM_GETSEL = 0x00B0;       // answers MakeLong(start, end)
inline constexpr std::uint32_t EM_SETSEL = 0x00B1;       // wParam start, lParam end (-1: the end)
inline constexpr std::uint32_t EM_REPLACESEL = 0x00C2;   // lParam const char16_t*
inline constexpr std::uint32_t EM_LIMITTEXT = 0x00C5;    // wParam the limit, 0 for none
inline constexpr std::uint32_t EM_SETREADONLY = 0x00CF;  // wParam non-zero for read-only

// A single-line edit field. Typed characters (WM_CHAR: the keypad's digits, star and
// hash, and letters typed by a frontend) go in at the caret, replacing the selection;
// left and right move the caret. The Back key reaches it only when its dialog forwards
// the key (SendBackToFocusWindow with WM_HOTKEY, high word of lParam VK_TBACK): that
// deletes the selection, or the character before the caret. Up and down are left to the
// dialog, so they move between fields.
//
// Positions, moves, deletion and the selection keep characters beyond the BMP whole
// (combining marks are characters of their own).
//
// Setting the text puts the caret at its end with nothing selected. Every change of
// the text (typing, deleting, setting it) notifies EN_CHANGE.
//
// Text form: the text in brackets, "[name.txt]"; while it has the focus the caret shows
// as "|" and a selection is wrapped in "{" and "}", as in "[{name}|.txt]".
class Edit : public Window {
 public:
  static constexpr std::size_t kDefaultLimit = 30000;

  // Selection from `start` to `end` (the caret sits at `end`); -1 means the end of the
  // text. Positions are clamped to the text.
  void SetSel(std::ptrdiff_t start, std::ptrdiff_t end);
  void SelectAll() { SetSel(0, -1); }
  std::size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  std::size_t Caret() const { return caret_; }
  std::u16string SelectedText() const;
  // Puts `text` in place of the selection (within the limit), as typing does.
  void ReplaceSel(std::u16string_view text);

  void SetLimitText(std::size_t limit);
  std::size_t LimitText() const { return limit_; }
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void Paint(Canvas& canvas) override;
  void RenderText(TextScreen& screen) override;

 private:
  void Notify(std::uint32_t code);
  void Insert(std::u16string_view text);
  void DeleteBack();
  void MoveCaret(std::size_t to);

  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  std::size_t limit_ = kDefaultLimit;
  char16_t pendingHigh_ = 0;  // the first half of a character beyond the BMP, until its second
  int scroll_ = 0;            // pixels of text scrolled out on the left, kept by painting
};

}  // namespace platform
