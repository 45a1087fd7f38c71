#include "platform/controls/ListView.h"

#include <algorithm>

#include "platform/base/CaseFold.h"
#include "platform/base/Collation.h"
#include "platform/base/Keys.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace platform {

namespace {

constexpr Color kColorHeader = 0xE4E4E4;
constexpr Color kColorHeaderLine = 0x808080;
constexpr int kScrollBarWidth = 4;
constexpr int kCellPadding = 2;

constexpr std::uint32_t kRowState = LVIS_SELECTED | LVIS_FOCUSED;

int ToIndex(WParam wParam) { return static_cast<int>(static_cast<std::intptr_t>(wParam)); }

}  // namespace

ListView::ListView() = default;

// --- columns ---

int ListView::InsertColumn(int index, const ListColumn& column) {
  if (index < 0) return -1;
  index = std::min(index, ColumnCount());
  columns_.insert(columns_.begin() + index, column);
  columns_[static_cast<std::size_t>(index)].width = std::max(0, column.width);
  // Column 0 is the row's own text, which stays the row's whatever columns come.
  if (index > 0)
    for (auto& row : rows_)
      if (row->texts.size() > static_cast<std::size_t>(index))
        row->texts.insert(row->texts.begin() + index, std::u16string());
  Changed();
  return index;
}

bool ListView::DeleteColumn(int index) {
  if (index < 0 || index >= ColumnCount()) return false;
  columns_.erase(columns_.begin() + index);
  if (index > 0)
    for (auto& row : rows_)
      if (row->texts.size() > static_cast<std::size_t>(index)) row->texts.erase(row->texts.begin() + index);
  Changed();
  return true;
}

ListColumn ListView::Column(int index) const {
  return index >= 0 && index < ColumnCount() ? columns_[static_cast<std::size_t>(index)] : ListColumn{};
}

int ListView::ColumnWidth(int index) const { return Column(index).width; }

bool ListView::SetColumnWidth(int index, int width) {
  if (index < 0 || index >= ColumnCount()) return false;
  columns_[static_cast<std::size_t>(index)].width = std::max(0, width);
  Changed();
  return true;
}

// --- rows ---

int ListView::SortedPlace(std::u16string_view text) const {
  // After the last row that sorts before or with the new text.
  const auto it = std::upper_bound(rows_.begin(), rows_.end(), text,
                                   [](std::u16string_view t, const std::unique_ptr<Row>& row) {
                                     return CompareCollated(t, row->texts.front()) < 0;
                                   });
  return static_cast<int>(it - rows_.begin());
}

int ListView::InsertItem(const ListInsert& insert) {
  int index = insert.index;
  if ((Style() & LVS_SORTASCENDING) || index == kListSorted) {
    index = SortedPlace(insert.text);
  } else if (index < 0) {
    return -1;
  }
  index = std::min(index, Count());
  // Rows are held by pointer, so that inserting near the top of a long list moves
  // pointers, not rows.
  auto row = std::make_unique<Row>();
  row->texts.push_back(insert.text);
  row->image = insert.image;
  row->param = insert.param;
  rows_.insert(rows_.begin() + index, std::move(row));
  if (selected_ >= index) ++selected_;
  FixScroll();
  Changed();
  return index;
}

bool ListView::DeleteItem(int index) {
  if (!Exists(index)) return false;
  rows_.erase(rows_.begin() + index);
  if (selected_ > index) {
    --selected_;
  } else if (selected_ == index) {
    // The row that took the deleted one's place, else the new last row, else none.
    const int next = std::min(index, Count() - 1);
    if (next != -1) EnsureVisible(next);
    SetSelection(next, -1, kRowState);
  }
  FixScroll();
  Changed();
  return true;
}

void ListView::DeleteAllItems() {
  rows_.clear();
  top_ = 0;
  if (selected_ != -1) SetSelection(-1, -1, kRowState);
  Changed();
}

std::u16string ListView::ItemText(int index, int column) const {
  if (!Exists(index) || column < 0) return {};
  const Row& row = RowAt(index);
  return static_cast<std::size_t>(column) < row.texts.size() ? row.texts[static_cast<std::size_t>(column)]
                                                             : std::u16string();
}

bool ListView::SetItemText(int index, int column, std::u16string_view text) {
  if (!Exists(index) || column < 0 || (column > 0 && column >= ColumnCount())) return false;
  Row& row = RowAt(index);
  if (row.texts.size() <= static_cast<std::size_t>(column))
    row.texts.resize(static_cast<std::size_t>(column) + 1);
  row.texts[static_cast<std::size_t>(column)] = text;
  Changed();
  return true;
}

int ListView::ItemImage(int index) const { return Exists(index) ? RowAt(index).image : -1; }

bool ListView::SetItemImage(int index, int image) {
  if (!Exists(index)) return false;
  RowAt(index).image = image;
  Changed();
  return true;
}

LParam ListView::ItemParam(int index) const { return Exists(index) ? RowAt(index).param : 0; }

bool ListView::SetItemParam(int index, LParam param) {
  if (!Exists(index)) return false;
  RowAt(index).param = param;
  return true;
}

int ListView::FindItemByParam(LParam param, int start) const {
  for (int i = std::max(0, start + 1); i < Count(); ++i)
    if (RowAt(i).param == param) return i;
  return -1;
}

int ListView::FindItemByText(std::u16string_view text, int start) const {
  for (int i = std::max(0, start + 1); i < Count(); ++i)
    if (EqualsIgnoreCase(RowAt(i).texts.front(), text)) return i;
  return -1;
}

// --- selection and scrolling ---

LResult ListView::Notify(void* record) {
  if (Parent() == kNoWindow || Handle() == kNoWindow) return 0;
  return Screen().SendMessage(Parent(), WM_NOTIFY, Id(), reinterpret_cast<LParam>(record));
}

bool ListView::Select(int index) {
  if (index != -1 && !Exists(index)) return false;
  if (index != -1) EnsureVisible(index);
  if (index == selected_) return true;
  SetSelection(index, selected_, selected_ == -1 ? 0u : kRowState);
  return true;
}

void ListView::SetSelection(int index, int oldItem, std::uint32_t oldState) {
  selected_ = index;
  ListViewNotify record{{Handle(), Id(), LVN_ITEMCHANGED},
                        index,
                        0,
                        index == -1 ? 0u : kRowState,
                        oldState,
                        LVIF_STATE,
                        oldItem,
                        ItemParam(index)};
  Notify(&record);
  Changed();
}

bool ListView::SelectItem(int index) { return Select(index); }

int ListView::ItemsPerRow() const {
  if (!IsIconView()) return 1;
  return std::max(1, WindowRect().Width() / std::max(1, spacing_.x));
}

int ListView::LineOf(int index) const { return index / ItemsPerRow(); }

int ListView::LineCount() const {
  const int perRow = ItemsPerRow();
  return (Count() + perRow - 1) / perRow;
}

int ListView::ListAreaTop() const { return ShowsHeader() ? kHeaderHeight : 0; }

int ListView::VisibleRowCount() const {
  const int height = WindowRect().Height() - ListAreaTop();
  return std::max(1, height / (IsIconView() ? std::max(1, spacing_.y) : kRowHeight));
}

int ListView::TopIndex() const { return std::min(top_ * ItemsPerRow(), std::max(0, Count() - 1)); }

void ListView::FixScroll() {
  // No empty lines at the bottom while there are lines above the top one.
  top_ = std::clamp(top_, 0, std::max(0, LineCount() - VisibleRowCount()));
}

bool ListView::EnsureVisible(int index) {
  if (!Exists(index)) return false;
  const int line = LineOf(index);
  const int lines = VisibleRowCount();
  if (line < top_) {
    top_ = line;
  } else if (line >= top_ + lines) {
    top_ = line - lines + 1;
  } else {
    return true;
  }
  FixScroll();
  Changed();
  return true;
}

// --- look ---

void ListView::SetView(std::uint32_t view) {
  SetStyle((Style() & ~LVS_TYPEMASK) | (view & LVS_TYPEMASK));
  // The top line counts other things now; start again from the selection.
  top_ = 0;
  if (selected_ != -1) EnsureVisible(selected_);
  Changed();
}

void ListView::SetExtendedStyle(std::uint32_t mask, std::uint32_t style) {
  extendedStyle_ = (extendedStyle_ & ~mask) | (style & mask);
  Changed();
}

void ListView::SetImageList(std::shared_ptr<const ImageList> images, int which) {
  (which == LVSIL_NORMAL ? largeImages_ : smallImages_) = std::move(images);
  Changed();
}

const std::shared_ptr<const ImageList>& ListView::Images(int which) const {
  return which == LVSIL_NORMAL ? largeImages_ : smallImages_;
}

void ListView::SetIconSpacing(int cx, int cy) {
  if (cx > 0) spacing_.x = cx;
  if (cy > 0) spacing_.y = cy;
  FixScroll();
  Changed();
}

bool ListView::ShowsHeader() const {
  if (IsIconView() || (Style() & LVS_NOCOLUMNHEADER)) return false;
  return std::any_of(columns_.begin(), columns_.end(),
                     [](const ListColumn& c) { return c.width > 0 && !c.text.empty(); });
}

void ListView::Changed() {
  if (Desktop* desktop = Desktop::Current()) desktop->Invalidate();
}

// --- keys ---

int ListView::KeyTarget(std::uint32_t vk) const {
  const int count = Count();
  if (selected_ == -1) {
    // The first key only chooses where the keys act: the top row shown.
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT ||
        (IsIconView() && (vk == VK_LEFT || vk == VK_RIGHT)))
      return TopIndex();
    return -1;
  }
  const int perRow = ItemsPerRow();
  const int page = std::max(1, VisibleRowCount() - 1) * perRow;
  switch (vk) {
    case VK_UP: return selected_ - perRow >= 0 ? selected_ - perRow : selected_;
    case VK_DOWN:
      if (selected_ + perRow < count) return selected_ + perRow;
      // A short last grid row: down from the row above it reaches its last item.
      return LineOf(count - 1) > LineOf(selected_) ? count - 1 : selected_;
    case VK_PRIOR: return selected_ - page >= 0 ? selected_ - page : selected_ % perRow;
    case VK_NEXT:
      if (selected_ + page < count) return selected_ + page;
      return LineOf(count - 1) > LineOf(selected_) ? count - 1 : selected_;
    case VK_LEFT: return IsIconView() ? std::max(0, selected_ - 1) : -1;
    case VK_RIGHT: return IsIconView() ? std::min(count - 1, selected_ + 1) : -1;
    default: return -1;
  }
}

void ListView::OnKey(std::uint32_t vk) {
  ListViewKeyDown record{{Handle(), Id(), LVN_KEYDOWN}, vk, 0};
  if (Notify(&record) != 0) {
    // The character the key types follows it; it is consumed with the key.
    swallowChar_ = KeyCharacter(vk) != 0;
    return;
  }
  swallowChar_ = false;
  if (vk == VK_RETURN) {
    // The parent may close the list while it handles NM_RETURN; nothing of it is used
    // after that.
    Desktop& desktop = Screen();
    const Hwnd self = Handle(), parent = Parent();
    NotifyHeader header{self, Id(), NM_RETURN};
    if (Notify(&header) != 0 || !desktop.IsWindow(self)) return;
    Window* owner = desktop.Find(parent);
    if (owner && owner->IsDialog()) desktop.SendMessage(parent, WM_COMMAND, IDOK, 0);
    return;
  }
  if (Count() == 0) return;
  const int target = KeyTarget(vk);
  if (target != -1) Select(target);
}

void ListView::OnChar(char16_t c) {
  if (swallowChar_) {
    swallowChar_ = false;
    return;
  }
  const int count = Count();
  if (c < 0x20 || count == 0) return;
  const char16_t wanted = FoldCase(c);
  // From the row after the selected one, around to the selected one itself.
  const int start = selected_ == -1 ? 0 : selected_ + 1;
  for (int n = 0; n < count; ++n) {
    const int i = (start + n) % count;
    const std::u16string& text = RowAt(i).texts.front();
    if (!text.empty() && FoldCase(text[0]) == wanted) {
      Select(i);
      return;
    }
  }
}

LResult ListView::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: OnKey(static_cast<std::uint32_t>(wParam)); return 0;
    case WM_CHAR: OnChar(static_cast<char16_t>(wParam)); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Changed(); return 0;
    case LVM_GETITEMCOUNT: return Count();
    case LVM_DELETEITEM: return DeleteItem(ToIndex(wParam)) ? 1 : 0;
    case LVM_DELETEALLITEMS: DeleteAllItems(); return 1;
    case LVM_GETNEXTITEM: {
      const int start = ToIndex(wParam);
      if (static_cast<std::uint32_t>(lParam) & LVNI_SELECTED) return selected_ > start ? selected_ : -1;
      return start + 1 < Count() ? start + 1 : -1;
    }
    case LVM_ENSUREVISIBLE: return EnsureVisible(ToIndex(wParam)) ? 1 : 0;
    case LVM_INSERTITEM: return lParam ? InsertItem(*reinterpret_cast<const ListInsert*>(lParam)) : -1;
    case LVM_GETITEM: {
      const int index = ToIndex(wParam);
      auto* item = reinterpret_cast<ListItem*>(lParam);
      if (!item || !Exists(index)) return 0;
      item->text = ItemText(index, item->column);
      item->image = ItemImage(index);
      item->param = ItemParam(index);
      return 1;
    }
    case LVM_SETITEMTEXT: {
      const auto* item = reinterpret_cast<const ListItemText*>(lParam);
      return item && SetItemText(ToIndex(wParam), item->column, item->text) ? 1 : 0;
    }
    default: return DefaultProc(message, wParam, lParam);
  }
}

// --- output ---

int ListView::ScrollBarRight(Canvas& canvas) {
  // A thin scroll bar when the lines do not all fit.
  const Rect client = ClientRect();
  const int lines = VisibleRowCount();
  const int total = LineCount();
  if (total <= lines) return client.right;
  const int right = client.right - kScrollBarWidth;
  const int areaTop = ListAreaTop();
  const int track = client.bottom - areaTop;
  const int thumb = std::max(8, track * lines / total);
  const int thumbTop = areaTop + (track - thumb) * top_ / std::max(1, total - lines);
  canvas.FillRect({right + 1, areaTop, client.right, client.bottom}, kColorHeader);
  canvas.FillRect({right + 1, thumbTop, client.right, thumbTop + thumb}, kColorHeaderLine);
  return right;
}

void ListView::Paint(Canvas& canvas) {
  FixScroll();
  canvas.FillRect(ClientRect(), kColorWindow);
  const int right = ScrollBarRight(canvas);
  if (IsIconView()) {
    PaintIcons(canvas, right);
  } else {
    PaintReport(canvas, right);
  }
}

void ListView::PaintReport(Canvas& canvas, int right) {
  const Rect client = ClientRect();
  const bool focused = HasFocus();
  const bool showSelection = focused || (Style() & LVS_SHOWSELALWAYS);
  const bool fullRow = (extendedStyle_ & LVS_EX_FULLROWSELECT) != 0;
  const FontSpec& font = kControlFont;
  const int areaTop = ListAreaTop();

  // Without columns the rows still show their own text across the list.
  std::vector<ListColumn> columns = columns_;
  if (columns.empty()) columns.push_back({u"", client.Width()});

  if (ShowsHeader()) {
    canvas.FillRect({0, 0, client.right, kHeaderHeight}, kColorHeader);
    canvas.FillRect({0, kHeaderHeight - 1, client.right, kHeaderHeight}, kColorHeaderLine);
    int x = 0;
    for (const ListColumn& column : columns) {
      if (column.width == 0) continue;
      const Rect cell{x + 3, 0, std::min(x + column.width - 3, client.right), kHeaderHeight - 1};
      canvas.DrawTextInRect(column.text, cell, font, kColorText, kTextLeft | kTextVCenter | kTextEndEllipsis);
      canvas.FillRect({x + column.width - 1, 2, x + column.width, kHeaderHeight - 3}, kColorHeaderLine);
      x += column.width;
    }
  }

  Canvas::State state(canvas);
  canvas.EnterArea({0, areaTop, right, client.bottom});
  const int lines = VisibleRowCount();
  for (int line = 0; line <= lines && top_ + line < Count(); ++line) {
    const int index = top_ + line;
    const Row& row = RowAt(index);
    const int y = line * kRowHeight;
    const bool selected = index == selected_ && showSelection;
    const Color highlight = focused ? kColorHighlight : kColorInactiveHighlight;
    const Color textColor = !IsEnabled()            ? kColorGrayText
                            : (selected && focused) ? kColorHighlightText
                                                    : kColorText;
    if (selected && fullRow) canvas.FillRect({0, y, right, y + kRowHeight}, highlight);

    int x = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const int width = columns[c].width;
      if (width == 0) continue;
      const int cellRight = std::min(x + width, right);
      int textLeft = x + kCellPadding;
      if (c == 0 && smallImages_) {
        const Rect iconRect{textLeft, y, textLeft + kSmallIconSize, y + kSmallIconSize};
        if (const Bitmap* icon = smallImages_->Get(row.image))
          canvas.DrawBitmapScaled(*icon, iconRect, smallImages_->TransparentColor());
        textLeft += kSmallIconSize + kCellPadding;
      }
      const std::u16string_view text =
          c < row.texts.size() ? std::u16string_view(row.texts[c]) : std::u16string_view();
      const bool lit = selected && (fullRow || c == 0);
      if (lit && !fullRow) {
        const int textWidth = canvas.TextWidth(text, font) + 2 * kCellPadding;
        canvas.FillRect({textLeft - 1, y, std::min(textLeft - 1 + textWidth, cellRight), y + kRowHeight},
                        highlight);
      }
      const Rect textRect{textLeft + 1, y, cellRight - kCellPadding, y + kRowHeight};
      if (!textRect.IsEmpty())
        canvas.DrawTextInRect(text, textRect, font,
                              lit ? textColor : (IsEnabled() ? kColorText : kColorGrayText),
                              kTextLeft | kTextVCenter | kTextEndEllipsis);
      x += width;
      if (x >= right) break;
    }
  }
}

void ListView::PaintIcons(Canvas& canvas, int right) {
  const Rect client = ClientRect();
  const bool focused = HasFocus();
  const bool showSelection = focused || (Style() & LVS_SHOWSELALWAYS);
  const Color highlight = focused ? kColorHighlight : kColorInactiveHighlight;
  const FontSpec& font = kControlFont;
  const int perRow = ItemsPerRow();
  const int lines = VisibleRowCount();

  Canvas::State state(canvas);
  canvas.EnterArea({0, 0, right, client.bottom});
  for (int line = 0; line <= lines; ++line) {
    for (int column = 0; column < perRow; ++column) {
      const int index = (top_ + line) * perRow + column;
      if (index >= Count()) return;
      const Row& row = RowAt(index);
      const int cellX = column * spacing_.x, cellY = line * spacing_.y;
      const bool selected = index == selected_ && showSelection;
      const Rect iconRect{cellX + (spacing_.x - kLargeIconSize) / 2, cellY + 2,
                          cellX + (spacing_.x - kLargeIconSize) / 2 + kLargeIconSize,
                          cellY + 2 + kLargeIconSize};
      if (largeImages_)
        if (const Bitmap* icon = largeImages_->Get(row.image))
          canvas.DrawBitmapScaled(*icon, iconRect, largeImages_->TransparentColor());
      if (selected)
        canvas.FrameRect({iconRect.left - 1, iconRect.top - 1, iconRect.right + 1, iconRect.bottom + 1},
                         highlight);
      const int captionTop = iconRect.bottom + 2;
      const Rect caption{cellX + 1, captionTop, cellX + spacing_.x - 1, captionTop + kRowHeight};
      const std::u16string& text = row.texts.front();
      Color color = IsEnabled() ? kColorText : kColorGrayText;
      if (selected) {
        const int width = std::min(canvas.TextWidth(text, font) + 2 * kCellPadding, caption.Width());
        const int left = caption.left + (caption.Width() - width) / 2;
        canvas.FillRect({left, caption.top, left + width, caption.bottom}, highlight);
        if (focused) color = kColorHighlightText;
      }
      canvas.DrawTextInRect(text, caption, font, color, kTextCenter | kTextVCenter | kTextEndEllipsis);
    }
  }
}

void ListView::RenderText(TextScreen& screen) {
  FixScroll();
  const int lines = VisibleRowCount();
  if (IsIconView()) {
    const int perRow = ItemsPerRow();
    for (int line = 0; line < lines; ++line) {
      std::u16string text;
      for (int column = 0; column < perRow; ++column) {
        const int index = (top_ + line) * perRow + column;
        if (index >= Count()) break;
        if (column > 0) text += u' ';
        text += index == selected_ ? u'>' : u' ';
        text += RowAt(index).texts.front();
      }
      if (text.empty()) return;
      screen.Line(text);
    }
    return;
  }

  // Which texts show: the shown columns, or the row text alone without columns.
  std::vector<std::size_t> shown;
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (columns_[c].width > 0) shown.push_back(c);
  if (columns_.empty()) shown.push_back(0);

  if (ShowsHeader()) {
    std::u16string header = u"[";
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (i > 0) header += u" | ";
      header += columns_[shown[i]].text;
    }
    screen.Line(header + u"]");
  }
  for (int line = 0; line < lines && top_ + line < Count(); ++line) {
    const int index = top_ + line;
    const Row& row = RowAt(index);
    std::u16string text = index == selected_ ? u">" : u" ";
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (i > 0) text += u" | ";
      if (shown[i] < row.texts.size()) text += row.texts[shown[i]];
    }
    screen.Line(text);
  }
}

}  // namespace platform
