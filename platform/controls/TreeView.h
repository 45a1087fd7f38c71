#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/graphics/ImageList.h"
#include "platform/windowing/Window.h"

namespace platform {

// An item of a tree: a number that stays the item's for its life and is never reused
// by the same tree, so a stale handle finds nothing.
using TreeItem = std::uint32_t;
inline constexpr TreeItem kNoTreeItem = 0;
// Insert positions and the parent of top-level items.
inline constexpr TreeItem TVI_ROOT = 0xFFFF0000;
inline constexpr TreeItem TVI_FIRST = 0xFFFF0001;
inline constexpr TreeItem TVI_LAST = 0xFFFF0002;
inline constexpr TreeItem TVI_SORT = 0xFFFF0003;

// Tree styles.
inline constexpr std::uint32_t TVS_HASBUTTONS = 0x0001;
inline constexpr std::uint32_t TVS_HASLINES = 0x0002;
inline constexpr std::uint32_t TVS_LINESATROOT = 0x0004;
inline constexpr std::uint32_t TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr std::uint32_t TVS_SHOWSELALWAYS = 0x0020;
inline constexpr std::uint32_t TVS_CHECKBOXES = 0x0100;

// Item state bits.
inline constexpr std::uint32_t TVIS_SELECTED = 0x0002;
inline constexpr std::uint32_t TVIS_BOLD = 0x0010;
inline constexpr std::uint32_t TVIS_EXPANDED = 0x0020;
inline constexpr std::uint32_t TVIS_EXPANDEDONCE = 0x0040;
inline constexpr std::uint32_t TVIS_OVERLAYMASK = 0x0F00;     // overlay number << 8
inline constexpr std::uint32_t TVIS_STATEIMAGEMASK = 0xF000;  // state image << 12
inline constexpr std::uint32_t IndexToOverlayMask(std::uint32_t i) { return i << 8; }
inline constexpr std::uint32_t IndexToStateImageMask(std::uint32_t i) { return i << 12; }

// Expand actions.
inline constexpr std::uint32_t TVE_COLLAPSE = 0x0001;
inline constexpr std::uint32_t TVE_EXPAND = 0x0002;
inline constexpr std::uint32_t TVE_TOGGLE = 0x0003;

// Why the focus moved (TreeViewNotify::action of TVN_SELCHANGED).
inline constexpr std::uint32_t TVC_UNKNOWN = 0x0000;
inline constexpr std::uint32_t TVC_BYKEYBOARD = 0x0002;

// Notifications (WM_NOTIFY to the parent, wParam the tree's id, lParam the record).
inline constexpr std::int32_t TVN_KEYDOWN = -412;        // TreeViewKeyDown
inline constexpr std::int32_t TVN_SELCHANGED = -451;     // TreeViewNotify
inline constexpr std::int32_t TVN_ITEMEXPANDING = -454;  // TreeViewNotify
inline constexpr std::int32_t TVN_ITEMEXPANDED = -455;   // TreeViewNotify

struct TreeItemInfo {
  TreeItem item = kNoTreeItem;
  std::uint32_t state = 0;
  std::uint32_t param = 0;
};

// TVN_ITEMEXPANDING / TVN_ITEMEXPANDED: action TVE_EXPAND or TVE_COLLAPSE, itemNew the
// item. TVN_SELCHANGED: action TVC_*, itemOld and itemNew the previous and new focus.
// Answering TVN_ITEMEXPANDING with non-zero forbids the change.
struct TreeViewNotify {
  NotifyHeader hdr;
  std::uint32_t action = 0;
  TreeItemInfo itemOld;
  TreeItemInfo itemNew;
};

// TVN_KEYDOWN, sent for every key before the tree acts on it. Answering non-zero
// consumes the key: the tree does nothing with it, nor with the character it types.
struct TreeViewKeyDown {
  NotifyHeader hdr;
  std::uint32_t vk = 0;
  std::uint32_t flags = 0;
};

struct TreeInsert {
  TreeItem parent = TVI_ROOT;
  TreeItem insertAfter = TVI_LAST;  // TVI_FIRST, TVI_LAST, TVI_SORT or a child of parent
  std::u16string text;
  int image = 0;
  int selectedImage = 0;
  bool children = false;  // shows an expand button before the children are there
  std::uint32_t param = 0;
  std::uint32_t state = 0;
  std::uint32_t stateMask = 0;
};

// The tree control. Items carry text, an image and a selected image (indices in the
// attached image list), a children flag, a 32-bit value and state bits (bold, overlay,
// state image for check boxes, expanded). Rows are 14 pixels; the focused item (the
// caret) is highlighted and kept in view.
//
// Keys (after TVN_KEYDOWN, unless the parent consumed the key): up/down move the focus,
// page up/down move it by a page, left collapses an expanded item or goes to the
// parent, right expands a collapsed item or goes to the first child, the action key
// expands or collapses an item with children. A typed character moves the focus to the
// next visible item whose text starts with it (ignoring case), wrapping around.
//
// Getting the focus with no item focused focuses the first visible item.
//
// Expanding, by key or by Expand, first sends TVN_ITEMEXPANDING (the parent may fill
// the item's children then, or refuse), then changes the item and sends
// TVN_ITEMEXPANDED. Every change of the focus sends TVN_SELCHANGED.
//
// Text form: one line per row shown in the window (from the first visible item, as
// many as fit): ">" for the focused row or " ", two spaces per level, "+ " for a
// collapsed item with children, "- " for an expanded one, "  " otherwise; with check
// boxes "[x] " (state image 2) or "[ ] "; the text, as "*text*" when bold.
class TreeView : public Window {
 public:
  static constexpr int kRowHeight = 14;
  static constexpr int kIndent = 10;
  static constexpr int kIconSize = 14;

  TreeView();

  // --- items ---
  // kNoTreeItem when the parent or the position is not an item of this tree.
  TreeItem InsertItem(const TreeInsert& insert);
  // Deletes the item with its children (TVI_ROOT: every item).
  bool DeleteItem(TreeItem item);
  void DeleteAllItems() { DeleteItem(TVI_ROOT); }
  bool Exists(TreeItem item) const { return nodes_.count(item) != 0; }
  std::size_t Count() const { return nodes_.size(); }

  std::u16string ItemText(TreeItem item) const;
  bool SetItemText(TreeItem item, std::u16string_view text);
  int ItemImage(TreeItem item) const;
  int ItemSelectedImage(TreeItem item) const;
  bool SetItemImages(TreeItem item, int image, int selectedImage);
  std::uint32_t ItemParam(TreeItem item) const;
  bool SetItemParam(TreeItem item, std::uint32_t param);
  bool ItemChildrenFlag(TreeItem item) const;
  bool SetItemChildrenFlag(TreeItem item, bool children);
  std::uint32_t ItemState(TreeItem item, std::uint32_t mask = 0xFFFFFFFF) const;
  // Sets the bits under `mask` (TVIS_EXPANDED is set without notifications).
  bool SetItemState(TreeItem item, std::uint32_t state, std::uint32_t mask);
  bool IsExpanded(TreeItem item) const { return (ItemState(item) & TVIS_EXPANDED) != 0; }

  // --- walking ---
  TreeItem Root() const { return firstRoot_; }  // the first top-level item
  TreeItem ParentOf(TreeItem item) const;
  TreeItem Child(TreeItem item) const;  // TVI_ROOT: the first top-level item
  TreeItem NextSibling(TreeItem item) const;
  TreeItem PrevSibling(TreeItem item) const;
  // The first item shown in the window (the scroll position).
  TreeItem FirstVisible() const;
  // The items in display order through expanded items, to the end of the tree.
  TreeItem NextVisible(TreeItem item) const;
  TreeItem PrevVisible(TreeItem item) const;
  TreeItem LastVisible() const;
  // The focused item (the caret).
  TreeItem Selection() const { return caret_; }

  // --- showing ---
  // Expands, collapses or toggles, with notifications; false when refused or impossible.
  bool Expand(TreeItem item, std::uint32_t action);
  // Focuses the item (kNoTreeItem: none), expands its ancestors and scrolls it into view.
  // False when the item is gone, also when expanding an ancestor has deleted it.
  bool SelectItem(TreeItem item);
  // Scrolls so that the item is the first row.
  bool SelectSetFirstVisible(TreeItem item);
  bool EnsureVisible(TreeItem item);
  // How many whole rows fit in the window.
  int VisibleRowCount() const;

  // Sorts the item's children by text ignoring case (TVI_ROOT: the top level), or by
  // `compare` of the items' values (negative: first before second); both keep the
  // order of equal items. The top row stays the same row, showing the item now there.
  bool SortChildren(TreeItem parent, bool recurse = false);
  bool SortChildrenBy(TreeItem parent, const std::function<int(std::uint32_t, std::uint32_t)>& compare);

  void SetCheckBoxes(bool on);
  bool HasCheckBoxes() const { return (Style() & TVS_CHECKBOXES) != 0; }
  // While off, changes do not ask for the screen to be drawn again.
  void SetRedraw(bool on);
  void SetImageList(std::shared_ptr<const ImageList> images);
  const std::shared_ptr<const ImageList>& Images() const { return images_; }

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void Paint(Canvas& canvas) override;
  void RenderText(TextScreen& screen) override;

 private:
  struct Node {
    TreeItem parent = kNoTreeItem;  // kNoTreeItem at the top level
    TreeItem first = kNoTreeItem, last = kNoTreeItem, prev = kNoTreeItem, next = kNoTreeItem;
    std::u16string text;
    int image = 0, selectedImage = 0;
    bool children = false;
    std::uint32_t param = 0, state = 0;
    mutable int row = -1;  // its place among the shown items, while rowsValid_
  };

  Node* Get(TreeItem item);
  const Node* Get(TreeItem item) const;
  bool HasButton(const Node& node) const { return node.children || node.first != kNoTreeItem; }
  int Level(TreeItem item) const;
  bool IsShown(TreeItem item) const;  // every ancestor expanded
  // The item's place among the shown items from the first (-1 when not shown), and how
  // many are shown. Both are read from a list made after the last change of the shown
  // items, so that moving through a long list costs no walk from its start.
  int RowOf(TreeItem item) const;
  int ShownCount() const;
  void MakeRows() const;
  void RowsChanged() { rowsValid_ = false; }
  bool IsInside(TreeItem item, TreeItem ancestor) const;
  TreeItem& FirstOf(TreeItem parent);
  TreeItem& LastOf(TreeItem parent);
  void Link(TreeItem item, TreeItem parent, TreeItem after);
  void Unlink(TreeItem item);
  void EraseSubtree(TreeItem item);
  void Relink(TreeItem parent, const std::vector<TreeItem>& order);
  std::vector<TreeItem> ChildrenOf(TreeItem parent) const;
  bool Select(TreeItem item, std::uint32_t cause);
  TreeItemInfo Info(TreeItem item) const;
  LResult Notify(void* record);
  void OnKey(std::uint32_t vk);
  void OnChar(char16_t c);
  void FixScroll();
  void Changed();

  std::unordered_map<TreeItem, Node> nodes_;
  TreeItem nextId_ = 1;
  TreeItem firstRoot_ = kNoTreeItem;
  TreeItem lastRoot_ = kNoTreeItem;
  TreeItem caret_ = kNoTreeItem;
  TreeItem top_ = kNoTreeItem;
  bool redraw_ = true;
  bool swallowChar_ = false;
  mutable bool rowsValid_ = false;
  mutable std::vector<TreeItem> rows_;  // the shown items in display order
  std::shared_ptr<const ImageList> images_;
};

}  // namespace platform
