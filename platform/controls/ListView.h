#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/ImageList.h"
#include "platform/windowing/Window.h"

namespace platform {

// List styles. The view is the low two bits: LVS_ICON shows the icon grid, every other
// view shows report rows.
inline constexpr std::uint32_t LVS_ICON = 0x0000;
inline constexpr std::uint32_t LVS_REPORT = 0x0001;
inline constexpr std::uint32_t LVS_TYPEMASK = 0x0003;
inline constexpr std::uint32_t LVS_SINGLESEL = 0x0004;  // always so: one selected row at most
inline constexpr std::uint32_t LVS_SHOWSELALWAYS = 0x0008;
inline constexpr std::uint32_t LVS_SORTASCENDING = 0x0010;    // every insertion goes to its sorted place
inline constexpr std::uint32_t LVS_SHAREIMAGELISTS = 0x0040;  // image lists are always shared
inline constexpr std::uint32_t LVS_ALIGNLEFT = 0x0800;  // accepted; the grid always fills rows from the left
inline constexpr std::uint32_t LVS_NOCOLUMNHEADER = 0x4000;

// Extended list styles (SetExtendedStyle).
inline constexpr std::uint32_t LVS_EX_FULLROWSELECT = 0x0020;

// Row state bits of ListViewNotify.
inline constexpr std::uint32_t LVIS_FOCUSED = 0x0001;
inline constexpr std::uint32_t LVIS_SELECTED = 0x0002;
// ListViewNotify::changed: the state changed.
inline constexpr std::uint32_t LVIF_STATE = 0x0008;

// Which image list: the large icons of the icon view or the small icons of report rows.
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;

// Insert positions besides a row index.
inline constexpr int kListEnd = std::numeric_limits<int>::max();
inline constexpr int kListSorted = -2;  // by the row text, ignoring case, after equal texts

// Notifications (WM_NOTIFY to the parent, wParam the list's id, lParam the record).
inline constexpr std::int32_t NM_RETURN = -4;          // NotifyHeader
inline constexpr std::int32_t LVN_ITEMCHANGED = -101;  // ListViewNotify
inline constexpr std::int32_t LVN_KEYDOWN = -155;      // ListViewKeyDown

// Messages of the list, for callers on other threads (Desktop::SendMessage); each runs
// on the list's thread while the caller waits, so the records may live on its stack.
inline constexpr std::uint32_t LVM_GETITEMCOUNT = 0x1004;
inline constexpr std::uint32_t LVM_DELETEITEM = 0x1008;  // wParam the row; answers 1 or 0
inline constexpr std::uint32_t LVM_DELETEALLITEMS = 0x1009;
inline constexpr std::uint32_t LVM_GETNEXTITEM = 0x100C;    // wParam the start row (-1), lParam LVNI_*
inline constexpr std::uint32_t LVM_ENSUREVISIBLE = 0x1013;  // wParam the row
inline constexpr std::uint32_t LVM_INSERTITEM = 0x104D;     // lParam a ListInsert; answers the row or -1
inline constexpr std::uint32_t LVM_GETITEM = 0x104B;        // wParam the row, lParam a ListItem to fill
inline constexpr std::uint32_t LVM_SETITEMTEXT = 0x1074;    // wParam the row, lParam a ListItemText
// LVM_GETNEXTITEM: the selected row after the start row (or -1); without it, the row after.
inline constexpr std::uint32_t LVNI_SELECTED = 0x0002;

struct ListColumn {
  std::u16string text;  // the header; empty for none
  int width = 0;        // pixels; 0 hides the column
};

struct ListInsert {
  int index = kListEnd;  // a row index, kListEnd or kListSorted
  std::u16string text;   // column 0
  int image = -1;        // in the attached image list; -1 for none
  LParam param = 0;      // the row's item data
};

// LVM_GETITEM: `column` says whose text to read.
struct ListItem {
  int column = 0;
  std::u16string text;
  int image = -1;
  LParam param = 0;
};

// LVM_SETITEMTEXT.
struct ListItemText {
  int column = 0;
  std::u16string text;
};

// LVN_ITEMCHANGED: one notification per change of the selected row. `item` is the row
// selected now (-1 for none), with its item data in `param`; `oldItem` the row
// selected before, by its index after the change (-1 for none, or when it was deleted).
// The states are LVIS_SELECTED | LVIS_FOCUSED for a row, 0 for none.
struct ListViewNotify {
  NotifyHeader hdr;
  int item = -1;
  int subItem = 0;
  std::uint32_t newState = 0;
  std::uint32_t oldState = 0;
  std::uint32_t changed = LVIF_STATE;
  int oldItem = -1;
  LParam param = 0;
};

// LVN_KEYDOWN, sent for every key before the list acts on it. Answering non-zero
// consumes the key: the list does nothing with it, nor with the character it types.
struct ListViewKeyDown {
  NotifyHeader hdr;
  std::uint32_t vk = 0;
  std::uint32_t flags = 0;
};

// The list control. Rows carry a text per column, an image (an index in the attached
// image list) and an item data value; one row at most is selected, and the selected
// row is also the focused one that the keys move.
//
// Report view (LVS_REPORT): columns with header texts and widths in pixels (0 hides a
// column); 14-pixel rows in the 9-point font with the small icons (drawn 14 x 14) in
// column 0; every text is clipped to its column with an ellipsis. A header band is
// shown when a shown column has a header text (and LVS_NOCOLUMNHEADER is not set).
// The selected row is highlighted (its first column, or the whole row with
// LVS_EX_FULLROWSELECT) while the list has the focus, and in a paler colour without it
// when LVS_SHOWSELALWAYS is set.
//
// Icon view (LVS_ICON): a grid of 32 x 32 icons from the normal image list with their
// captions below, filled row by row from the left, cells of the icon spacing.
//
// Keys (after LVN_KEYDOWN, unless the parent consumed the key): up/down move the
// selection by one row (by one grid row in the icon view; left/right by one item
// there), page up/down by a page (the rows shown less one), all stopping at the ends
// without wrapping; with nothing selected they select the top row shown. A typed
// character selects the next row whose text starts with it (ignoring case), wrapping
// around. The action key sends NM_RETURN; when the parent does not answer it with
// non-zero and is a dialog, the list sends it WM_COMMAND IDOK, as the phone's dialog
// manager turns the action key into the dialog's default command. Getting the focus
// selects nothing: a list shows no selection until a key or the program makes one.
//
// Every change of the selected row sends LVN_ITEMCHANGED: by key, by SelectItem, and
// when the selected row is deleted (the selection moves to the row that took its place,
// else to the new last row, else to none). Rows inserted or deleted before the selected
// row move its index without a notification: the same row stays selected.
//
// Text form: report view: the header line "[Name | Folder]" when the header is shown,
// then one line per row shown (from the top row, as many as fit), ">" for the selected
// row or " ", then the texts of the shown columns separated by " | ". Icon view: one
// line per grid row shown, each item written ">text" when selected or " text", items
// separated by a space.
class ListView : public Window {
 public:
  static constexpr int kRowHeight = 14;
  static constexpr int kSmallIconSize = 14;
  static constexpr int kHeaderHeight = 16;
  static constexpr int kLargeIconSize = 32;
  static constexpr int kDefaultIconSpacingX = 56;
  static constexpr int kDefaultIconSpacingY = 52;

  ListView();

  // --- columns ---
  // Inserts before column `index` (beyond the last: appends). The rows' texts of
  // columns 1 and later move with their columns; column 0 always shows the row's own
  // text, so inserting or deleting column 0 changes headers and widths only. Answers
  // the new column's index, -1 for a negative index.
  int InsertColumn(int index, const ListColumn& column);
  bool DeleteColumn(int index);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  ListColumn Column(int index) const;
  int ColumnWidth(int index) const;
  bool SetColumnWidth(int index, int width);

  // --- rows ---
  // Answers the new row's index, -1 when the index is negative (other than
  // kListSorted). With LVS_SORTASCENDING every row goes to its sorted place.
  int InsertItem(const ListInsert& insert);
  bool DeleteItem(int index);
  void DeleteAllItems();
  int Count() const { return static_cast<int>(rows_.size()); }
  bool Exists(int index) const { return index >= 0 && index < Count(); }

  // Column 0 is the row's own text; other columns need the column to exist. Changing a
  // text never moves the row, sorted list or not.
  std::u16string ItemText(int index, int column = 0) const;
  bool SetItemText(int index, int column, std::u16string_view text);
  int ItemImage(int index) const;  // -1 for none or no such row
  bool SetItemImage(int index, int image);
  LParam ItemParam(int index) const;
  bool SetItemParam(int index, LParam param);
  // The first row after `start` with the item data, or whose text equals `text`
  // ignoring case; -1 when there is none.
  int FindItemByParam(LParam param, int start = -1) const;
  int FindItemByText(std::u16string_view text, int start = -1) const;

  // --- selection and scrolling ---
  int Selection() const { return selected_; }
  // Selects the row (-1: none) and scrolls it into view; false for no such row.
  bool SelectItem(int index);
  bool EnsureVisible(int index);
  // The first row shown (in the icon view, the first item of the first grid row shown).
  int TopIndex() const;
  // How many whole rows fit in the window (in the icon view, grid rows).
  int VisibleRowCount() const;
  // Items in one grid row of the icon view; 1 in the report view.
  int ItemsPerRow() const;

  // --- look ---
  // LVS_ICON or LVS_REPORT.
  void SetView(std::uint32_t view);
  std::uint32_t View() const { return Style() & LVS_TYPEMASK; }
  bool IsIconView() const { return View() == LVS_ICON; }
  void SetExtendedStyle(std::uint32_t mask, std::uint32_t style);
  std::uint32_t ExtendedStyle() const { return extendedStyle_; }
  // The list shares the image list; it never changes it.
  void SetImageList(std::shared_ptr<const ImageList> images, int which);
  const std::shared_ptr<const ImageList>& Images(int which) const;
  // The icon view's cell size; a value of 0 or less keeps that dimension.
  void SetIconSpacing(int cx, int cy);
  Point IconSpacing() const { return spacing_; }
  bool ShowsHeader() const;

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void Paint(Canvas& canvas) override;
  void RenderText(TextScreen& screen) override;

 private:
  struct Row {
    std::vector<std::u16string> texts;  // by column; missing ones are empty
    int image = -1;
    LParam param = 0;
  };

  Row& RowAt(int index) { return *rows_[static_cast<std::size_t>(index)]; }
  const Row& RowAt(int index) const { return *rows_[static_cast<std::size_t>(index)]; }
  int SortedPlace(std::u16string_view text) const;
  bool Select(int index);
  void SetSelection(int index, int oldItem, std::uint32_t oldState);
  LResult Notify(void* record);
  int LineOf(int index) const;  // the row, or the grid row in the icon view
  int LineCount() const;
  int ListAreaTop() const;
  void FixScroll();
  void OnKey(std::uint32_t vk);
  void OnChar(char16_t c);
  int KeyTarget(std::uint32_t vk) const;
  void Changed();
  void PaintReport(Canvas& canvas, int right);
  void PaintIcons(Canvas& canvas, int right);
  int ScrollBarRight(Canvas& canvas);

  std::vector<ListColumn> columns_;
  std::vector<std::unique_ptr<Row>> rows_;
  int selected_ = -1;
  int top_ = 0;  // the first line shown: a row, or a grid row in the icon view
  bool swallowChar_ = false;
  std::uint32_t extendedStyle_ = 0;
  std::shared_ptr<const ImageList> largeImages_;
  std::shared_ptr<const ImageList> smallImages_;
  Point spacing_{kDefaultIconSpacingX, kDefaultIconSpacingY};
};

}  // namespace platform
