#include "platform/controls/PopupMenu.h"

#include <algorithm>

#include "platform/base/Keys.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace platform {

namespace {

constexpr int kCheckColumn = 14;  // the tick, left of the text
constexpr int kSubmenuColumn = 10;
constexpr int kShortcutGap = 12;
constexpr int kMinWidth = 64;

void DrawTick(Canvas& canvas, int x, int y, Color color) {
  for (int t = 0; t < 2; ++t) {
    canvas.Line({x, y + 4 + t}, {x + 2, y + 6 + t}, color);
    canvas.Line({x + 2, y + 6 + t}, {x + 7, y + 1 + t}, color);
  }
}

void DrawSubmenuArrow(Canvas& canvas, int x, int y, Color color) {
  for (int i = 0; i < 4; ++i) canvas.Line({x + i, y + i}, {x + i, y + 8 - i}, color);
}

// The widest label and shortcut of one menu level, and whether it has submenus.
struct Columns {
  int label = 0;
  int shortcut = 0;
  bool submenus = false;
};

Columns MeasureColumns(const Menu& menu) {
  // Measuring needs a canvas; a tiny one measures as the screen does.
  Canvas measure(1, 1);
  Columns columns;
  for (std::size_t i = 0; i < menu.ItemCount(); ++i) {
    const Menu::Item& item = menu.ItemAt(i);
    if (item.separator) continue;
    columns.label = std::max(columns.label, measure.TextWidth(item.Label(), kControlFont));
    columns.shortcut = std::max(columns.shortcut, measure.TextWidth(item.Shortcut(), kControlFont));
    columns.submenus = columns.submenus || item.submenu != nullptr;
  }
  return columns;
}

// Everything of the menu's width but the label: the tick column, the margin, the
// shortcut column and the submenu arrows.
int WidthBesideLabels(const Columns& columns) {
  int width = kCheckColumn + 6;
  if (columns.shortcut > 0) width += kShortcutGap + columns.shortcut;
  if (columns.submenus) width += kSubmenuColumn;
  return width;
}

}  // namespace

int PopupMenu::LabelRoom(const Menu& menu) { return kScreenWidth - WidthBesideLabels(MeasureColumns(menu)); }

std::uint32_t TrackPopup(Hwnd owner, Menu& menu, Point anchor, std::uint32_t align) {
  Desktop& desktop = Screen();
  // The title bar keeps showing the window the menu belongs to.
  std::u16string title;
  if (Window* top = desktop.Find(desktop.TopLevelOf(owner))) title = top->Text();
  PopupMenu popup(menu, 0);
  if (popup.Track(anchor, align, title) != PopupMenu::Outcome::Chosen) return 0;
  const std::uint32_t id = popup.ChosenId();
  desktop.PostMessage(owner, WM_COMMAND, MakeLong(id, 0), 0);
  return id;
}

PopupMenu::PopupMenu(Menu& menu, int level) : menu_(menu), level_(level) {}

int PopupMenu::RowHeight(std::size_t index) const {
  return menu_.ItemAt(index).separator ? kSeparatorHeight : kItemHeight;
}

Rect PopupMenu::Layout(Point anchor, std::uint32_t align) const {
  int height = 4;
  for (std::size_t i = 0; i < menu_.ItemCount(); ++i) height += RowHeight(i);
  const Columns columns = MeasureColumns(menu_);
  const int width = std::clamp(WidthBesideLabels(columns) + columns.label, kMinWidth, kScreenWidth);
  height = std::min(height, kWorkArea.Height());

  int left = (align & TPM_RIGHTALIGN) ? anchor.x - width : anchor.x;
  int top = (align & TPM_BOTTOMALIGN) ? anchor.y - height : anchor.y;
  left = std::clamp(left, 0, kScreenWidth - width);
  top = std::clamp(top, kWorkArea.top, kWorkArea.bottom - height);
  return {left, top, left + width, top + height};
}

Rect PopupMenu::PlaceBeside(const Rect& row) const {
  const Rect size = Layout({0, kWorkArea.top}, TPM_LEFTALIGN | TPM_TOPALIGN);
  const int width = size.Width();
  const int height = size.Height();
  // Overlapping its menu a little, on the side that has room.
  if (row.right - 8 + width <= kScreenWidth)
    return Layout({row.right - 8, row.top}, TPM_LEFTALIGN | TPM_TOPALIGN);
  if (row.left + 8 - width >= 0) return Layout({row.left + 8, row.top}, TPM_RIGHTALIGN | TPM_TOPALIGN);
  const int left = std::clamp(row.left + 8, 0, kScreenWidth - width);
  if (row.bottom + height <= kWorkArea.bottom) return {left, row.bottom, left + width, row.bottom + height};
  if (row.top - height >= kWorkArea.top) return {left, row.top - height, left + width, row.top};
  return Layout({row.right - 8, row.top}, TPM_LEFTALIGN | TPM_TOPALIGN);
}

PopupMenu::Outcome PopupMenu::Track(Point anchor, std::uint32_t align, std::u16string_view title) {
  return Track(Layout(anchor, align), title);
}

PopupMenu::Outcome PopupMenu::Track(const Rect& place, std::u16string_view title) {
  Desktop& desktop = Screen();
  const Hwnd previousFocus = desktop.Focus();
  if (!Create(kNoWindow, u"Popup", title, WS_VISIBLE, place, 0)) return Outcome::Cancelled;
  MoveHighlight(1);
  desktop.SetFocus(Handle());
  const Hwnd self = Handle();
  desktop.RunModalLoop([&] { return outcome_ != Outcome::Open || !desktop.IsWindow(self); });
  if (desktop.IsWindow(self)) desktop.DestroyWindow(self);
  if (desktop.IsWindow(previousFocus)) desktop.SetFocus(previousFocus);
  // A quit that ends the loop cancels the menu.
  return outcome_ == Outcome::Open ? Outcome::Cancelled : outcome_;
}

void PopupMenu::MoveHighlight(int step) {
  const std::size_t count = menu_.ItemCount();
  if (count == 0) return;
  std::size_t index = highlight_;
  for (std::size_t tried = 0; tried < count; ++tried) {
    if (index == kNone) {
      index = step > 0 ? 0 : count - 1;
    } else {
      index = step > 0 ? (index + 1) % count : (index + count - 1) % count;
    }
    if (menu_.ItemAt(index).Selectable()) {
      highlight_ = index;
      EnsureVisible(index);
      Screen().Invalidate();
      return;
    }
  }
}

void PopupMenu::EnsureVisible(std::size_t index) {
  if (index < top_) {
    top_ = index;
    return;
  }
  const int room = WindowRect().Height() - 4;
  for (;;) {
    int used = 0;
    for (std::size_t i = top_; i <= index; ++i) used += RowHeight(i);
    if (used <= room || top_ == index) return;
    ++top_;
  }
}

void PopupMenu::Activate(std::size_t index) {
  if (index == kNone || index >= menu_.ItemCount()) return;
  const Menu::Item& item = menu_.ItemAt(index);
  if (!item.Selectable()) return;
  if (item.submenu) {
    OpenSubmenu(index);
    return;
  }
  chosenId_ = item.id;
  outcome_ = Outcome::Chosen;
}

void PopupMenu::OpenSubmenu(std::size_t index) {
  const Menu::Item& item = menu_.ItemAt(index);
  if (!item.submenu || !item.Selectable()) return;
  highlight_ = index;
  // The submenu opens beside its item and leaves it readable.
  const Rect menu = WindowRect();
  int y = menu.top + 2;
  for (std::size_t i = top_; i < index; ++i) y += RowHeight(i);
  PopupMenu sub(*item.submenu, level_ + 1);
  const Outcome outcome =
      sub.Track(sub.PlaceBeside({menu.left, y, menu.right, y + RowHeight(index)}), Text());
  if (outcome == Outcome::Chosen) {
    chosenId_ = sub.ChosenId();
    outcome_ = Outcome::Chosen;
  } else if (outcome == Outcome::Cancelled) {
    outcome_ = Outcome::Cancelled;
  }
  Screen().Invalidate();
}

LResult PopupMenu::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_UP: MoveHighlight(-1); break;
        case VK_DOWN: MoveHighlight(1); break;
        case VK_RIGHT:
          if (highlight_ != kNone && menu_.ItemAt(highlight_).submenu) OpenSubmenu(highlight_);
          break;
        case VK_LEFT:
          if (level_ > 0) outcome_ = Outcome::LevelClosed;
          break;
        case VK_TBACK: outcome_ = level_ > 0 ? Outcome::LevelClosed : Outcome::Cancelled; break;
        case VK_RETURN:
        case VK_TSOFT1: Activate(highlight_); break;
        case VK_TSOFT2: outcome_ = Outcome::Cancelled; break;
        default: break;
      }
      return 0;
    case WM_CHAR: {
      const char16_t c = static_cast<char16_t>(wParam);
      for (std::size_t i = 0; i < menu_.ItemCount(); ++i) {
        const Menu::Item& item = menu_.ItemAt(i);
        const std::u16string_view shortcut = item.Shortcut();
        if (item.Selectable() && shortcut.size() == 1 && shortcut[0] == c) {
          highlight_ = i;
          Activate(i);
          break;
        }
      }
      return 0;
    }
    default: return DefaultProc(message, wParam, lParam);
  }
}

void PopupMenu::Paint(Canvas& canvas) {
  const Rect client = ClientRect();
  canvas.FillRect(client, kColorWindow);
  canvas.FrameRect(client, kColorFrame);
  bool submenus = false;
  for (std::size_t i = 0; i < menu_.ItemCount(); ++i) submenus = submenus || menu_.ItemAt(i).submenu;
  const int shortcutRight = client.right - 4 - (submenus ? kSubmenuColumn : 0);

  Canvas::State state(canvas);
  canvas.EnterArea({1, 2, client.right - 1, client.bottom - 2});
  int y = 0;
  const int bottom = client.Height() - 4;
  const int width = client.Width() - 2;
  for (std::size_t i = top_; i < menu_.ItemCount() && y < bottom; ++i) {
    const Menu::Item& item = menu_.ItemAt(i);
    const int h = RowHeight(i);
    if (item.separator) {
      canvas.FillRect({3, y + h / 2, width - 3, y + h / 2 + 1}, kColorGrayText);
      y += h;
      continue;
    }
    const bool lit = i == highlight_;
    if (lit) canvas.FillRect({0, y, width, y + h}, kColorHighlight);
    const Color color = item.grayed ? kColorGrayText : (lit ? kColorHighlightText : kColorText);
    if (item.checked) DrawTick(canvas, 3, y + 3, color);
    const int textTop = y + (h - canvas.LineHeight(kControlFont)) / 2;
    canvas.DrawText(item.Label(), {kCheckColumn - 1, textTop}, kControlFont, color);
    if (const std::u16string_view shortcut = item.Shortcut(); !shortcut.empty()) {
      const int w = canvas.TextWidth(shortcut, kControlFont);
      canvas.DrawText(shortcut, {shortcutRight - 1 - w, textTop}, kControlFont, color);
    }
    if (item.submenu) DrawSubmenuArrow(canvas, width - 8, y + 4, color);
    y += h;
  }
}

void PopupMenu::RenderText(TextScreen& screen) {
  struct Row {
    std::u16string text, shortcut;
    bool separator = false, submenu = false, lit = false;
  };
  std::vector<Row> rows;
  std::size_t textWidth = 0, shortcutWidth = 0;
  bool submenus = false;
  for (std::size_t i = 0; i < menu_.ItemCount(); ++i) {
    const Menu::Item& item = menu_.ItemAt(i);
    Row row;
    row.separator = item.separator;
    if (!item.separator) {
      if (item.checked) row.text = u"√ ";
      row.text += item.grayed ? u"(" + std::u16string(item.Label()) + u")" : std::u16string(item.Label());
      row.shortcut = item.Shortcut();
      row.submenu = item.submenu != nullptr;
      row.lit = i == highlight_;
      textWidth = std::max(textWidth, row.text.size());
      shortcutWidth = std::max(shortcutWidth, row.shortcut.size());
      submenus = submenus || row.submenu;
    }
    rows.push_back(std::move(row));
  }
  const std::size_t inner = 1 + textWidth + (shortcutWidth ? 1 + shortcutWidth : 0) + (submenus ? 2 : 0) + 1;
  screen.Line(u"+" + std::u16string(inner, u'-') + u"+");
  for (const Row& row : rows) {
    if (row.separator) {
      screen.Line(u"|" + std::u16string(inner, u'-') + u"|");
      continue;
    }
    std::u16string line = u"|";
    line += row.lit ? u">" : u" ";
    line += row.text + std::u16string(textWidth - row.text.size(), u' ');
    if (shortcutWidth)
      line += u" " + std::u16string(shortcutWidth - row.shortcut.size(), u' ') + row.shortcut;
    if (submenus) line += row.submenu ? u" »" : u"  ";
    line += u" |";
    screen.Line(line);
  }
  screen.Line(u"+" + std::u16string(inner, u'-') + u"+");
}

}  // namespace platform
