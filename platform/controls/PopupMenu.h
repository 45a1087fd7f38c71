#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/Geometry.h"
#include "platform/controls/Menu.h"
#include "platform/windowing/Window.h"

namespace platform {

// How a popup lies against its anchor point.
inline constexpr std::uint32_t TPM_LEFTALIGN = 0x0000;
inline constexpr std::uint32_t TPM_RIGHTALIGN = 0x0008;
inline constexpr std::uint32_t TPM_TOPALIGN = 0x0000;
inline constexpr std::uint32_t TPM_BOTTOMALIGN = 0x0020;

// Opens `menu` as a popup above every window and tracks it modally until the user
// chooses an item or cancels. The chosen command is posted to `owner` as WM_COMMAND
// (low word of wParam the id, lParam 0) and also returned; 0 means cancelled.
//
// Keys: up/down move the highlight, skipping separators and greyed items and wrapping
// at the ends; right or the action key opens a submenu; left or Back closes a submenu
// (Back on the first level closes the menu); the action key or soft key 1 chooses the
// highlighted item; soft key 2 closes the menu and every submenu. A key that types a
// character (digits, star, hash) chooses the item of the open level whose shortcut
// column (the text after "\t") is that character; items are not numbered by position.
std::uint32_t TrackPopup(Hwnd owner, Menu& menu, Point anchor,
                         std::uint32_t align = TPM_LEFTALIGN | TPM_BOTTOMALIGN);

// The window of one open menu level. Its text form is a framed list, one line per item:
// ">" marks the highlight, "√ " a checked item, "(text)" a greyed one, the shortcut column
// follows the text and "»" marks a submenu; separators are lines of "-".
class PopupMenu : public Window {
 public:
  enum class Outcome { Open, Chosen, Cancelled, LevelClosed };

  PopupMenu(Menu& menu, int level);

  // Creates the window at `anchor` (or at `place`), runs the modal loop and destroys the
  // window.
  Outcome Track(Point anchor, std::uint32_t align, std::u16string_view title);
  Outcome Track(const Rect& place, std::u16string_view title);
  std::uint32_t ChosenId() const { return chosenId_; }
  std::size_t Highlight() const { return highlight_; }

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void Paint(Canvas& canvas) override;
  void RenderText(TextScreen& screen) override;

  // The widest label `menu` shows whole: the menu grows with its labels only up to the
  // screen's width, and the columns beside the labels take their share of that.
  static int LabelRoom(const Menu& menu);

  static constexpr int kItemHeight = 16;
  static constexpr int kSeparatorHeight = 5;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

 private:
  Rect Layout(Point anchor, std::uint32_t align) const;
  // Where this menu opens as the submenu of the item in `row`: beside its menu if it fits
  // there, else on the other side, else below or above the row, so that the item it
  // opened from stays readable; over it only when the screen has no other room.
  Rect PlaceBeside(const Rect& row) const;
  int RowHeight(std::size_t index) const;
  void MoveHighlight(int step);
  void EnsureVisible(std::size_t index);
  void Activate(std::size_t index);
  void OpenSubmenu(std::size_t index);

  Menu& menu_;
  int level_;
  std::size_t highlight_ = kNone;
  std::size_t top_ = 0;  // first item shown when the menu is taller than the screen
  Outcome outcome_ = Outcome::Open;
  std::uint32_t chosenId_ = 0;
};

}  // namespace platform
