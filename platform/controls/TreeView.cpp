#include "platform/controls/TreeView.h"

#include <algorithm>
#include <vector>

#include "platform/base/CaseFold.h"
#include "platform/base/Collation.h"
#include "platform/base/Keys.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace platform {

namespace {

constexpr int kButtonSize = 9;
constexpr int kCheckSize = 11;
constexpr std::uint32_t kStateImageChecked = 2;

std::uint32_t StateImage(std::uint32_t state) { return (state & TVIS_STATEIMAGEMASK) >> 12; }

}  // namespace

TreeView::TreeView() = default;

// --- items ---

TreeView::Node* TreeView::Get(TreeItem item) {
  const auto it = nodes_.find(item);
  return it == nodes_.end() ? nullptr : &it->second;
}

const TreeView::Node* TreeView::Get(TreeItem item) const {
  const auto it = nodes_.find(item);
  return it == nodes_.end() ? nullptr : &it->second;
}

TreeItem& TreeView::FirstOf(TreeItem parent) {
  return parent == kNoTreeItem ? firstRoot_ : Get(parent)->first;
}

TreeItem& TreeView::LastOf(TreeItem parent) { return parent == kNoTreeItem ? lastRoot_ : Get(parent)->last; }

void TreeView::Link(TreeItem item, TreeItem parent, TreeItem after) {
  RowsChanged();
  Node& node = *Get(item);
  node.parent = parent;
  node.prev = after;
  if (after == kNoTreeItem) {
    node.next = FirstOf(parent);
    FirstOf(parent) = item;
  } else {
    node.next = Get(after)->next;
    Get(after)->next = item;
  }
  if (node.next == kNoTreeItem) {
    LastOf(parent) = item;
  } else {
    Get(node.next)->prev = item;
  }
}

void TreeView::Unlink(TreeItem item) {
  RowsChanged();
  Node& node = *Get(item);
  if (node.prev == kNoTreeItem) {
    FirstOf(node.parent) = node.next;
  } else {
    Get(node.prev)->next = node.next;
  }
  if (node.next == kNoTreeItem) {
    LastOf(node.parent) = node.prev;
  } else {
    Get(node.next)->prev = node.prev;
  }
  node.prev = node.next = kNoTreeItem;
}

TreeItem TreeView::InsertItem(const TreeInsert& insert) {
  const TreeItem parent = insert.parent == TVI_ROOT ? kNoTreeItem : insert.parent;
  if (parent != kNoTreeItem && !Get(parent)) return kNoTreeItem;
  TreeItem after = kNoTreeItem;
  if (insert.insertAfter == TVI_LAST) {
    after = LastOf(parent);
  } else if (insert.insertAfter == TVI_SORT) {
    // After the last sibling that sorts before or with the new text.
    for (TreeItem child = FirstOf(parent); child != kNoTreeItem; child = Get(child)->next) {
      if (CompareCollated(Get(child)->text, insert.text) > 0) break;
      after = child;
    }
  } else if (insert.insertAfter != TVI_FIRST) {
    const Node* sibling = Get(insert.insertAfter);
    if (!sibling || sibling->parent != parent) return kNoTreeItem;
    after = insert.insertAfter;
  }
  const TreeItem item = nextId_++;
  Node& node = nodes_[item];
  node.text = insert.text;
  node.image = insert.image;
  node.selectedImage = insert.selectedImage;
  node.children = insert.children;
  node.param = insert.param;
  node.state = insert.state & insert.stateMask & ~TVIS_SELECTED;
  Link(item, parent, after);
  if (top_ == kNoTreeItem) top_ = item;
  Changed();
  return item;
}

bool TreeView::IsInside(TreeItem item, TreeItem ancestor) const {
  for (const Node* node = Get(item); node; node = Get(item = node->parent))
    if (item == ancestor) return true;
  return false;
}

void TreeView::EraseSubtree(TreeItem item) {
  RowsChanged();
  // Iteratively, so that deep trees cannot overflow the stack.
  std::vector<TreeItem> pending{item};
  while (!pending.empty()) {
    const TreeItem current = pending.back();
    pending.pop_back();
    for (TreeItem child = Get(current)->first; child != kNoTreeItem; child = Get(child)->next)
      pending.push_back(child);
    nodes_.erase(current);
  }
}

bool TreeView::DeleteItem(TreeItem item) {
  if (item == TVI_ROOT || item == kNoTreeItem) {
    if (item == kNoTreeItem) return false;
    nodes_.clear();
    RowsChanged();
    firstRoot_ = lastRoot_ = top_ = kNoTreeItem;
    if (caret_ != kNoTreeItem) {
      const TreeItem old = caret_;
      caret_ = kNoTreeItem;
      TreeViewNotify record{{Handle(), Id(), TVN_SELCHANGED}, TVC_UNKNOWN, {old, 0, 0}, {}};
      Notify(&record);
    }
    Changed();
    return true;
  }
  const Node* node = Get(item);
  if (!node) return false;
  // The focus and the scroll position leave the deleted branch for its neighbours.
  const TreeItem replacement = node->next != kNoTreeItem   ? node->next
                               : node->prev != kNoTreeItem ? node->prev
                                                           : node->parent;
  const bool caretGoes = caret_ != kNoTreeItem && IsInside(caret_, item);
  const bool topGoes = top_ != kNoTreeItem && IsInside(top_, item);
  const TreeItem parent = node->parent;
  Unlink(item);
  EraseSubtree(item);
  if (topGoes) top_ = replacement;
  if (caretGoes) {
    caret_ = kNoTreeItem;
    if (replacement != kNoTreeItem) {
      Select(replacement, TVC_UNKNOWN);
    } else {
      TreeViewNotify record{{Handle(), Id(), TVN_SELCHANGED}, TVC_UNKNOWN, {item, 0, 0}, {}};
      Notify(&record);
    }
  }
  (void)parent;
  FixScroll();
  Changed();
  return true;
}

std::u16string TreeView::ItemText(TreeItem item) const {
  const Node* node = Get(item);
  return node ? node->text : std::u16string();
}

bool TreeView::SetItemText(TreeItem item, std::u16string_view text) {
  Node* node = Get(item);
  if (!node) return false;
  node->text = text;
  Changed();
  return true;
}

int TreeView::ItemImage(TreeItem item) const {
  const Node* node = Get(item);
  return node ? node->image : -1;
}

int TreeView::ItemSelectedImage(TreeItem item) const {
  const Node* node = Get(item);
  return node ? node->selectedImage : -1;
}

bool TreeView::SetItemImages(TreeItem item, int image, int selectedImage) {
  Node* node = Get(item);
  if (!node) return false;
  node->image = image;
  node->selectedImage = selectedImage;
  Changed();
  return true;
}

std::uint32_t TreeView::ItemParam(TreeItem item) const {
  const Node* node = Get(item);
  return node ? node->param : 0;
}

bool TreeView::SetItemParam(TreeItem item, std::uint32_t param) {
  Node* node = Get(item);
  if (!node) return false;
  node->param = param;
  return true;
}

bool TreeView::ItemChildrenFlag(TreeItem item) const {
  const Node* node = Get(item);
  return node && node->children;
}

bool TreeView::SetItemChildrenFlag(TreeItem item, bool children) {
  Node* node = Get(item);
  if (!node) return false;
  node->children = children;
  Changed();
  return true;
}

std::uint32_t TreeView::ItemState(TreeItem item, std::uint32_t mask) const {
  const Node* node = Get(item);
  if (!node) return 0;
  const std::uint32_t state = node->state | (item == caret_ ? TVIS_SELECTED : 0);
  return state & mask;
}

bool TreeView::SetItemState(TreeItem item, std::uint32_t state, std::uint32_t mask) {
  Node* node = Get(item);
  if (!node) return false;
  mask &= ~TVIS_SELECTED;  // the focus moves only through SelectItem
  node->state = (node->state & ~mask) | (state & mask);
  if (mask & TVIS_EXPANDED) {
    RowsChanged();
    FixScroll();
  }
  Changed();
  return true;
}

// --- walking ---

TreeItem TreeView::ParentOf(TreeItem item) const {
  const Node* node = Get(item);
  return node ? node->parent : kNoTreeItem;
}

TreeItem TreeView::Child(TreeItem item) const {
  if (item == TVI_ROOT) return firstRoot_;
  const Node* node = Get(item);
  return node ? node->first : kNoTreeItem;
}

TreeItem TreeView::NextSibling(TreeItem item) const {
  const Node* node = Get(item);
  return node ? node->next : kNoTreeItem;
}

TreeItem TreeView::PrevSibling(TreeItem item) const {
  const Node* node = Get(item);
  return node ? node->prev : kNoTreeItem;
}

TreeItem TreeView::FirstVisible() const { return Get(top_) ? top_ : firstRoot_; }

TreeItem TreeView::NextVisible(TreeItem item) const {
  const Node* node = Get(item);
  if (!node) return kNoTreeItem;
  if ((node->state & TVIS_EXPANDED) && node->first != kNoTreeItem) return node->first;
  while (node) {
    if (node->next != kNoTreeItem) return node->next;
    node = Get(node->parent);
  }
  return kNoTreeItem;
}

TreeItem TreeView::PrevVisible(TreeItem item) const {
  const Node* node = Get(item);
  if (!node) return kNoTreeItem;
  if (node->prev == kNoTreeItem) return node->parent;
  // The last shown descendant of the previous sibling.
  TreeItem current = node->prev;
  for (const Node* n = Get(current); (n->state & TVIS_EXPANDED) && n->last != kNoTreeItem; n = Get(current))
    current = n->last;
  return current;
}

TreeItem TreeView::LastVisible() const {
  TreeItem current = lastRoot_;
  for (const Node* n = Get(current); n && (n->state & TVIS_EXPANDED) && n->last != kNoTreeItem;
       n = Get(current))
    current = n->last;
  return current;
}

int TreeView::Level(TreeItem item) const {
  int level = 0;
  for (const Node* node = Get(item); node && node->parent != kNoTreeItem; node = Get(node->parent)) ++level;
  return level;
}

bool TreeView::IsShown(TreeItem item) const {
  const Node* node = Get(item);
  if (!node) return false;
  for (const Node* parent = Get(node->parent); parent; parent = Get(parent->parent))
    if (!(parent->state & TVIS_EXPANDED)) return false;
  return true;
}

void TreeView::MakeRows() const {
  rows_.clear();
  for (TreeItem item = firstRoot_; item != kNoTreeItem; item = NextVisible(item)) {
    Get(item)->row = static_cast<int>(rows_.size());
    rows_.push_back(item);
  }
  rowsValid_ = true;
}

int TreeView::RowOf(TreeItem item) const {
  if (!rowsValid_) MakeRows();
  const Node* node = Get(item);
  // A row number is only as good as the list it came from.
  if (!node || node->row < 0 || static_cast<std::size_t>(node->row) >= rows_.size() ||
      rows_[node->row] != item)
    return -1;
  return node->row;
}

int TreeView::ShownCount() const {
  if (!rowsValid_) MakeRows();
  return static_cast<int>(rows_.size());
}

// --- showing ---

TreeItemInfo TreeView::Info(TreeItem item) const {
  const Node* node = Get(item);
  return node ? TreeItemInfo{item, ItemState(item), node->param} : TreeItemInfo{};
}

LResult TreeView::Notify(void* record) {
  if (Parent() == kNoWindow || Handle() == kNoWindow) return 0;
  return Screen().SendMessage(Parent(), WM_NOTIFY, Id(), reinterpret_cast<LParam>(record));
}

bool TreeView::Expand(TreeItem item, std::uint32_t action) {
  Node* node = Get(item);
  if (!node) return false;
  action &= TVE_TOGGLE;
  if (action == TVE_TOGGLE) action = (node->state & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND;
  if (action == 0) return false;
  const bool expanding = action == TVE_EXPAND;
  if (expanding && !HasButton(*node)) return false;
  if (expanding == ((node->state & TVIS_EXPANDED) != 0)) return true;

  TreeViewNotify record{{Handle(), Id(), TVN_ITEMEXPANDING}, action, {}, Info(item)};
  if (Notify(&record) != 0) return false;
  // The parent may have changed the tree, even deleted the item.
  node = Get(item);
  if (!node) return false;
  RowsChanged();
  if (expanding) {
    node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    node->state &= ~TVIS_EXPANDED;
    if (caret_ != item && caret_ != kNoTreeItem && IsInside(caret_, item)) Select(item, TVC_UNKNOWN);
  }
  FixScroll();
  if (expanding && redraw_ && node->last != kNoTreeItem && IsShown(item)) {
    // Show as many of the new children as fit, keeping the item itself in view.
    EnsureVisible(node->last);
    EnsureVisible(item);
  }
  record.hdr.code = TVN_ITEMEXPANDED;
  record.itemNew = Info(item);
  Notify(&record);
  Changed();
  return true;
}

bool TreeView::Select(TreeItem item, std::uint32_t cause) {
  if (item != kNoTreeItem && !Get(item)) return false;
  if (item != kNoTreeItem) EnsureVisible(item);
  // Opening the folders around the item lets their owner read them again, which may
  // have deleted the item itself.
  if (item != kNoTreeItem && !Get(item)) return false;
  if (item == caret_) return true;
  const TreeItemInfo old = Info(caret_);
  caret_ = item;
  TreeViewNotify record{{Handle(), Id(), TVN_SELCHANGED}, cause, old, Info(item)};
  Notify(&record);
  Changed();
  return true;
}

bool TreeView::SelectItem(TreeItem item) { return Select(item, TVC_UNKNOWN); }

bool TreeView::SelectSetFirstVisible(TreeItem item) {
  if (!Get(item)) return false;
  EnsureVisible(item);
  top_ = item;
  FixScroll();
  Changed();
  return true;
}

int TreeView::VisibleRowCount() const { return std::max(1, WindowRect().Height() / kRowHeight); }

bool TreeView::EnsureVisible(TreeItem item) {
  if (!Get(item)) return false;
  // Expand the collapsed ancestors from the top down.
  std::vector<TreeItem> ancestors;
  for (TreeItem a = ParentOf(item); a != kNoTreeItem; a = ParentOf(a)) ancestors.push_back(a);
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
    if (!IsExpanded(*it)) Expand(*it, TVE_EXPAND);
  if (!IsShown(item)) return false;
  FixScroll();
  // Is it on the page that starts at the top row?
  const int rows = VisibleRowCount();
  TreeItem row = top_;
  for (int i = 0; i < rows && row != kNoTreeItem; ++i, row = NextVisible(row))
    if (row == item) return true;
  // Above the page or below it.
  if (RowOf(item) < RowOf(top_)) {
    top_ = item;
  } else {
    // The item becomes the last row.
    top_ = item;
    for (int i = 1; i < rows; ++i) {
      const TreeItem up = PrevVisible(top_);
      if (up == kNoTreeItem) break;
      top_ = up;
    }
  }
  Changed();
  return true;
}

void TreeView::FixScroll() {
  if (firstRoot_ == kNoTreeItem) {
    top_ = kNoTreeItem;
    return;
  }
  if (!Get(top_)) top_ = firstRoot_;
  // A top row inside a collapsed branch gives way to the branch's outermost closed item.
  std::vector<TreeItem> chain;
  for (TreeItem a = top_; a != kNoTreeItem; a = ParentOf(a)) chain.push_back(a);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!IsExpanded(*it) && *it != top_) {
      top_ = *it;
      break;
    }
  }
  // No empty rows at the bottom while there are items above the top row.
  const int rows = VisibleRowCount();
  int below = 0;
  for (TreeItem r = top_; r != kNoTreeItem && below < rows; r = NextVisible(r)) ++below;
  while (below < rows) {
    const TreeItem up = PrevVisible(top_);
    if (up == kNoTreeItem) break;
    top_ = up;
    ++below;
  }
}

std::vector<TreeItem> TreeView::ChildrenOf(TreeItem parent) const {
  std::vector<TreeItem> children;
  const Node* p = Get(parent);
  for (TreeItem c = parent == kNoTreeItem ? firstRoot_ : (p ? p->first : kNoTreeItem); c != kNoTreeItem;
       c = Get(c)->next)
    children.push_back(c);
  return children;
}

void TreeView::Relink(TreeItem parent, const std::vector<TreeItem>& order) {
  // The scroll position is a row, not an item: after a new order the top row shows
  // whichever item now stands there, so an unscrolled tree starts with its first item.
  int topRow = -1;
  const bool rowsChange = parent == kNoTreeItem || (IsShown(parent) && IsExpanded(parent));
  if (rowsChange) topRow = RowOf(top_);
  RowsChanged();
  TreeItem previous = kNoTreeItem;
  for (TreeItem item : order) {
    Node& node = *Get(item);
    node.prev = previous;
    node.next = kNoTreeItem;
    if (previous == kNoTreeItem) {
      FirstOf(parent) = item;
    } else {
      Get(previous)->next = item;
    }
    previous = item;
  }
  LastOf(parent) = previous;
  if (topRow >= 0) {
    top_ = rows_.empty() ? kNoTreeItem : rows_[std::min<std::size_t>(topRow, ShownCount() - 1)];
    FixScroll();
  }
  Changed();
}

bool TreeView::SortChildren(TreeItem parent, bool recurse) {
  if (parent == TVI_ROOT) parent = kNoTreeItem;
  if (parent != kNoTreeItem && !Get(parent)) return false;
  std::vector<TreeItem> order = ChildrenOf(parent);
  SortCollated(order, [this](TreeItem item) -> std::u16string_view { return Get(item)->text; });
  Relink(parent, order);
  if (recurse)
    for (TreeItem child : order) SortChildren(child, true);
  return true;
}

bool TreeView::SortChildrenBy(TreeItem parent,
                              const std::function<int(std::uint32_t, std::uint32_t)>& compare) {
  if (parent == TVI_ROOT) parent = kNoTreeItem;
  if (parent != kNoTreeItem && !Get(parent)) return false;
  std::vector<TreeItem> order = ChildrenOf(parent);
  std::stable_sort(order.begin(), order.end(),
                   [&](TreeItem a, TreeItem b) { return compare(Get(a)->param, Get(b)->param) < 0; });
  Relink(parent, order);
  return true;
}

void TreeView::SetCheckBoxes(bool on) {
  if (on == HasCheckBoxes()) return;
  SetStyle(on ? Style() | TVS_CHECKBOXES : Style() & ~TVS_CHECKBOXES);
  Changed();
}

void TreeView::SetRedraw(bool on) {
  redraw_ = on;
  if (on) {
    FixScroll();
    Changed();
  }
}

void TreeView::SetImageList(std::shared_ptr<const ImageList> images) {
  images_ = std::move(images);
  Changed();
}

void TreeView::Changed() {
  if (!redraw_) return;
  if (Desktop* desktop = Desktop::Current()) desktop->Invalidate();
}

// --- keys ---

void TreeView::OnKey(std::uint32_t vk) {
  TreeViewKeyDown record{{Handle(), Id(), TVN_KEYDOWN}, vk, 0};
  if (Notify(&record) != 0) {
    // The character the key types follows it; it is consumed with the key.
    swallowChar_ = KeyCharacter(vk) != 0;
    return;
  }
  swallowChar_ = false;
  if (firstRoot_ == kNoTreeItem) return;
  const TreeItem caret = Get(caret_) ? caret_ : kNoTreeItem;
  auto walk = [this](TreeItem from, int steps, bool down) {
    TreeItem at = from;
    for (int i = 0; i < steps; ++i) {
      const TreeItem next = down ? NextVisible(at) : PrevVisible(at);
      if (next == kNoTreeItem) break;
      at = next;
    }
    return at;
  };
  switch (vk) {
    case VK_UP: Select(caret == kNoTreeItem ? FirstVisible() : walk(caret, 1, false), TVC_BYKEYBOARD); break;
    case VK_DOWN: Select(caret == kNoTreeItem ? FirstVisible() : walk(caret, 1, true), TVC_BYKEYBOARD); break;
    case VK_PRIOR:
    case VK_NEXT: {
      const int page = std::max(1, VisibleRowCount() - 1);
      const TreeItem from = caret == kNoTreeItem ? FirstVisible() : caret;
      Select(walk(from, page, vk == VK_NEXT), TVC_BYKEYBOARD);
      break;
    }
    case VK_LEFT:
      if (caret == kNoTreeItem) break;
      if (IsExpanded(caret) && Get(caret)->first != kNoTreeItem) {
        Expand(caret, TVE_COLLAPSE);
      } else if (const TreeItem parent = ParentOf(caret); parent != kNoTreeItem) {
        Select(parent, TVC_BYKEYBOARD);
      }
      break;
    case VK_RIGHT:
      if (caret == kNoTreeItem) break;
      if (!IsExpanded(caret)) {
        if (HasButton(*Get(caret))) Expand(caret, TVE_EXPAND);
      } else if (const TreeItem child = Child(caret); child != kNoTreeItem) {
        Select(child, TVC_BYKEYBOARD);
      }
      break;
    case VK_RETURN:
      if (caret != kNoTreeItem && HasButton(*Get(caret))) Expand(caret, TVE_TOGGLE);
      break;
    default: break;
  }
}

void TreeView::OnChar(char16_t c) {
  if (swallowChar_) {
    swallowChar_ = false;
    return;
  }
  if (c < 0x20 || firstRoot_ == kNoTreeItem) return;
  const char16_t wanted = FoldCase(c);
  const TreeItem start = Get(caret_) ? caret_ : kNoTreeItem;
  TreeItem item = start == kNoTreeItem ? firstRoot_ : NextVisible(start);
  for (;;) {
    if (item == kNoTreeItem) item = firstRoot_;
    const Node* node = Get(item);
    if (!node->text.empty() && FoldCase(node->text[0]) == wanted) {
      Select(item, TVC_BYKEYBOARD);
      return;
    }
    if (item == start || (start == kNoTreeItem && NextVisible(item) == kNoTreeItem)) return;
    item = NextVisible(item);
  }
}

LResult TreeView::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: OnKey(static_cast<std::uint32_t>(wParam)); return 0;
    case WM_CHAR: OnChar(static_cast<char16_t>(wParam)); return 0;
    case WM_SETFOCUS:
      // A tree that gets the focus with nothing focused focuses its first row, so there
      // is always an item the keys act on.
      if (caret_ == kNoTreeItem && FirstVisible() != kNoTreeItem) Select(FirstVisible(), TVC_UNKNOWN);
      Changed();
      return 0;
    case WM_KILLFOCUS: Changed(); return 0;
    default: return DefaultProc(message, wParam, lParam);
  }
}

// --- output ---

void TreeView::Paint(Canvas& canvas) {
  FixScroll();
  const Rect client = ClientRect();
  canvas.FillRect(client, kColorWindow);
  const bool focused = HasFocus();
  const bool rootButtons = (Style() & TVS_LINESATROOT) != 0;
  const int rows = VisibleRowCount();

  // A thin scroll bar when the rows do not all fit.
  const int total = ShownCount();
  const int topIndex = std::max(0, RowOf(top_));
  int right = client.right;
  if (total > rows) {
    right -= 4;
    const int track = client.Height();
    const int thumb = std::max(8, track * rows / total);
    const int thumbTop = (track - thumb) * topIndex / std::max(1, total - rows);
    canvas.FillRect({right + 1, 0, client.right, track}, 0xE4E4E4);
    canvas.FillRect({right + 1, thumbTop, client.right, thumbTop + thumb}, 0x808080);
  }

  TreeItem item = top_;
  for (int row = 0; row < rows + 1 && item != kNoTreeItem; ++row, item = NextVisible(item)) {
    const Node& node = *Get(item);
    const int y = row * kRowHeight;
    int x = 2 + (Level(item) + (rootButtons ? 1 : 0)) * kIndent;
    if (HasButton(node) && (rootButtons || node.parent != kNoTreeItem)) {
      const int bx = x - kIndent, by = y + (kRowHeight - kButtonSize) / 2;
      canvas.FillRect({bx, by, bx + kButtonSize, by + kButtonSize}, kColorWindow);
      canvas.FrameRect({bx, by, bx + kButtonSize, by + kButtonSize}, 0x808080);
      canvas.FillRect({bx + 2, by + 4, bx + kButtonSize - 2, by + 5}, kColorText);
      if (!(node.state & TVIS_EXPANDED))
        canvas.FillRect({bx + 4, by + 2, bx + 5, by + kButtonSize - 2}, kColorText);
    }
    if (HasCheckBoxes()) {
      const int cy = y + (kRowHeight - kCheckSize) / 2;
      canvas.FrameRect({x, cy, x + kCheckSize, cy + kCheckSize}, kColorText);
      if (StateImage(node.state) == kStateImageChecked) {
        for (int t = 0; t < 2; ++t) {
          canvas.Line({x + 2, cy + 5 + t}, {x + 4, cy + 7 + t}, kColorText);
          canvas.Line({x + 4, cy + 7 + t}, {x + 8, cy + 3 + t}, kColorText);
        }
      }
      x += kCheckSize + 2;
    }
    if (images_) {
      const int index = item == caret_ ? node.selectedImage : node.image;
      const Rect iconRect{x, y, x + kIconSize, y + kIconSize};
      if (const Bitmap* icon = images_->Get(index))
        canvas.DrawBitmapScaled(*icon, iconRect, images_->TransparentColor());
      const int overlay = static_cast<int>((node.state & TVIS_OVERLAYMASK) >> 8);
      if (const Bitmap* over = images_->Get(images_->OverlayImage(overlay)))
        canvas.DrawBitmapScaled(*over, iconRect, images_->TransparentColor());
      x += kIconSize + 2;
    }
    const FontSpec& font = (node.state & TVIS_BOLD) ? kControlBoldFont : kControlFont;
    Color color = IsEnabled() ? kColorText : kColorGrayText;
    if (item == caret_) {
      const int width = canvas.TextWidth(node.text, font) + 4;
      const bool showAlways = (Style() & TVS_SHOWSELALWAYS) != 0;
      if (focused || showAlways) {
        canvas.FillRect({x - 1, y, std::min(right, x - 1 + width), y + kRowHeight},
                        focused ? kColorHighlight : kColorInactiveHighlight);
        if (focused) color = kColorHighlightText;
      }
    }
    const int textY = y + (kRowHeight - canvas.LineHeight(font)) / 2;
    Canvas::State state(canvas);
    canvas.EnterArea({0, 0, right, client.bottom});
    canvas.DrawText(node.text, {x + 1, textY}, font, color);
  }
}

void TreeView::RenderText(TextScreen& screen) {
  FixScroll();
  const int rows = VisibleRowCount();
  TreeItem item = top_;
  for (int row = 0; row < rows && item != kNoTreeItem; ++row, item = NextVisible(item)) {
    const Node& node = *Get(item);
    std::u16string line = item == caret_ ? u">" : u" ";
    line.append(static_cast<std::size_t>(Level(item)) * 2, u' ');
    line += HasButton(node) ? ((node.state & TVIS_EXPANDED) ? u"- " : u"+ ") : u"  ";
    if (HasCheckBoxes()) line += StateImage(node.state) == kStateImageChecked ? u"[x] " : u"[ ] ";
    line += (node.state & TVIS_BOLD) ? u"*" + node.text + u"*" : node.text;
    screen.Line(line);
  }
}

}  // namespace platform
