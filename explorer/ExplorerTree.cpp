#include "explorer/ExplorerTree.h"

#include <vector>

#include "platform/base/CaseFold.h"
#include "platform/base/Collation.h"
#include "platform/base/Keys.h"
#include "platform/controls/MessageBox.h"
#include "platform/storage/Device.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/WaitCursor.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "util/PathText.h"

namespace ferrolind {

using platform::kNoTreeItem;
using platform::TreeItem;

namespace {

// The shell's storage events.
constexpr std::uint32_t kMediaInserted = 0x20;
constexpr std::uint32_t kMediaRemoved = 0x40;
constexpr std::uint32_t kDriveRemoved = 0x80;
constexpr std::uint32_t kDriveAdded = 0x100;
constexpr int kShortcutOverlay = 2;

bool EndsWithLnk(std::u16string_view name) {
  return name.size() >= 4 && platform::EqualsIgnoreCase(name.substr(name.size() - 4), u".lnk");
}

}  // namespace

ExplorerTree::ExplorerTree(SelectionSet& selection, Settings& settings)
    : selection_(selection), settings_(settings) {}

void ExplorerTree::Attach(platform::TreeView* tree, platform::Hwnd owner) {
  tree_ = tree;
  owner_ = owner;
}

void ExplorerTree::SetIcons(int folderIcon, int openFolderIcon, FileIconLookup fileIcon) {
  folderIcon_ = folderIcon;
  openFolderIcon_ = openFolderIcon;
  fileIcon_ = std::move(fileIcon);
}

std::u16string ExplorerTree::GetItemPath(TreeItem item) const {
  if (!tree_ || item == kNoTreeItem || !tree_->Exists(item)) return {};
  // Collect the texts upwards, then join them once from the top.
  std::vector<std::u16string> texts;
  for (TreeItem at = item; at != kNoTreeItem; at = tree_->ParentOf(at)) texts.push_back(tree_->ItemText(at));
  std::u16string path;
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) path.append(u"\\").append(*it);
  return path;
}

ItemKind ExplorerTree::GetFocusedKind() const {
  if (!tree_ || tree_->Selection() == kNoTreeItem) return ItemKind::None;
  return static_cast<ItemKind>(tree_->ItemParam(tree_->Selection()));
}

bool ExplorerTree::IsFocusedZip() const {
  if (!tree_ || tree_->Selection() == kNoTreeItem) return false;
  return EndsWithZip(tree_->ItemText(tree_->Selection()));
}

bool ExplorerTree::IsFocusedMarked() const {
  if (!tree_ || tree_->Selection() == kNoTreeItem) return false;
  return (tree_->ItemState(tree_->Selection(), stateMask_) & markState_) != 0;
}

bool ExplorerTree::HasEntries(std::u16string_view folderPath) {
  std::vector<platform::FindData> entries;
  // One entry answers the question: a large folder is not listed just to show a button.
  platform::FindOptions first;
  first.limit = 1;
  return platform::Files().Find(JoinPath(folderPath, u"*.*"), &entries, first) == platform::kSuccess &&
         !entries.empty();
}

bool ExplorerTree::IsExpanded(TreeItem item) const {
  if (!tree_ || item == kNoTreeItem) return false;
  const TreeItem next = tree_->NextVisible(item);
  return next != kNoTreeItem && tree_->ParentOf(next) == item;
}

TreeItem ExplorerTree::NextItemPreorder(TreeItem item) const {
  if (!tree_ || item == kNoTreeItem) return kNoTreeItem;
  if (tree_->ItemChildrenFlag(item)) {
    if (const TreeItem child = tree_->Child(item); child != kNoTreeItem) return child;
  }
  for (TreeItem at = item; at != kNoTreeItem; at = tree_->ParentOf(at)) {
    if (const TreeItem next = tree_->NextSibling(at); next != kNoTreeItem) return next;
  }
  return kNoTreeItem;
}

void ExplorerTree::DeleteChildren(TreeItem item) {
  for (TreeItem child = tree_->Child(item); child != kNoTreeItem; child = tree_->Child(item))
    tree_->DeleteItem(child);
}

TreeItem ExplorerTree::InsertEntry(TreeItem parent, std::u16string_view folder, std::u16string_view name,
                                   std::uint32_t attributes, bool withinSelection) {
  const std::u16string path = JoinPath(folder, name);
  platform::TreeInsert insert;
  insert.parent = parent == kNoTreeItem ? platform::TVI_ROOT : parent;
  insert.insertAfter = platform::TVI_LAST;
  insert.text = std::u16string(name);
  if (attributes & platform::kAttrDirectory) {
    insert.image = insert.selectedImage = folderIcon_;
    insert.children = HasEntries(path);
    insert.param = static_cast<std::uint32_t>(ItemKind::Folder);
  } else {
    insert.image = insert.selectedImage = fileIcon_ ? fileIcon_(path) : 0;
    insert.param = static_cast<std::uint32_t>(ItemKind::File);
  }
  const TreeItem item = tree_->InsertItem(insert);
  if (item == kNoTreeItem) return item;
  if (EndsWithLnk(name))
    tree_->SetItemState(item, platform::IndexToOverlayMask(kShortcutOverlay), platform::TVIS_OVERLAYMASK);
  if (withinSelection) {
    MarkItem(item, markState_, stateMask_);
  } else if (const int index = selection_.Find(path); index >= 0) {
    MarkItem(item, markState_, stateMask_);
    selection_.SetItem(static_cast<std::size_t>(index), item);
  }
  return item;
}

void ExplorerTree::PopulateFolder(std::u16string_view path, TreeItem parent, bool singleItem) {
  if (!tree_) return;
  std::u16string folder(path);
  std::vector<platform::FindData> entries;
  const std::u16string pattern = singleItem ? folder : JoinPath(folder, u"*.*");
  const bool found = platform::Files().Find(pattern, &entries) == platform::kSuccess && !entries.empty();
  if (singleItem) folder = ParentPathOf(folder);
  if (parent != kNoTreeItem) tree_->SetItemChildrenFlag(parent, found);
  if (!found) return;

  const bool withinSelection = selection_.IsWithinEntry(folder);
  TreeItem last = kNoTreeItem;
  for (const platform::FindData& entry : entries)
    last = InsertEntry(parent, folder, entry.name, entry.attributes, withinSelection);

  if (singleItem) {
    if (last != kNoTreeItem) {
      // Focusing the item opens a closed folder around it, and opening reads the folder
      // again, which replaces the item just inserted: then the new item takes the focus.
      const std::u16string name = tree_->ItemText(last);
      if (!tree_->SelectItem(last) && !tree_->Exists(last)) last = ChildNamed(parent, name);
      if (last != kNoTreeItem) {
        tree_->SelectItem(last);
        tree_->EnsureVisible(last);
      }
    }
  } else {
    SortLevel(parent == kNoTreeItem ? platform::TVI_ROOT : parent);
  }
}

void ExplorerTree::SortLevel(TreeItem parent) {
  tree_->SortChildren(parent);
  if (settings_.sortMode == 1) {
    // Folders before files, each group keeping its name order.
    tree_->SortChildrenBy(
        parent, [](std::uint32_t a, std::uint32_t b) { return static_cast<int>(a) - static_cast<int>(b); });
  }
}

void ExplorerTree::OnItemExpanding(TreeItem item, std::uint32_t action) {
  const platform::WaitCursor wait;
  if (action & platform::TVE_EXPAND) {
    DeleteChildren(item);
    PopulateFolder(GetItemPath(item), item, false);
    tree_->SetItemImages(item, openFolderIcon_, openFolderIcon_);
  } else {
    tree_->SetItemImages(item, folderIcon_, folderIcon_);
  }
}

TreeItem ExplorerTree::ChildNamed(TreeItem parent, std::u16string_view name) const {
  if (!tree_) return kNoTreeItem;
  for (TreeItem child = tree_->Child(parent == kNoTreeItem ? platform::TVI_ROOT : parent);
       child != kNoTreeItem; child = tree_->NextSibling(child)) {
    if (platform::EqualsIgnoreCase(tree_->ItemText(child), name)) return child;
  }
  return kNoTreeItem;
}

bool ExplorerTree::RevealPath(std::u16string_view path) {
  if (!tree_) return false;
  bool revealed = false;
  {
    const platform::WaitCursor wait;
    TreeItem folder = kNoTreeItem;
    std::u16string_view rest = path;
    bool failed = false;
    for (auto slash = rest.find(u'\\'); slash != std::u16string_view::npos; slash = rest.find(u'\\')) {
      const TreeItem next = ChildNamed(folder, rest.substr(0, slash));
      if (next == kNoTreeItem) {
        failed = true;
        break;
      }
      if (!IsExpanded(next)) tree_->Expand(next, platform::TVE_EXPAND);
      folder = next;
      rest = rest.substr(slash + 1);
    }
    if (!failed) {
      const bool open = folder == kNoTreeItem || IsExpanded(folder);
      const TreeItem item = open ? ChildNamed(folder, rest) : kNoTreeItem;
      if (item != kNoTreeItem) {
        tree_->SelectItem(item);
        tree_->EnsureVisible(item);
      } else {
        PopulateFolder(u"\\" + std::u16string(path), folder, true);
      }
      revealed = true;
    }
  }
  if (!revealed) {
    platform::MessageBox(owner_, LoadString(kStrRevealFailed), LoadString(kStrErrorCaption),
                         platform::MB_OK | platform::MB_ICONERROR);
  }
  return revealed;
}

void ExplorerTree::RefreshFolder() {
  if (!tree_ || GetFocusedKind() == ItemKind::None) return;
  const TreeItem focused = tree_->Selection();
  const TreeItem target =
      (GetFocusedKind() == ItemKind::Folder && IsExpanded(focused)) ? focused : tree_->ParentOf(focused);
  const platform::WaitCursor wait;
  tree_->SetRedraw(false);
  if (target == kNoTreeItem) {
    tree_->DeleteAllItems();
    PopulateFolder(u"", kNoTreeItem, false);
    if (const TreeItem first = tree_->FirstVisible(); first != kNoTreeItem) tree_->SelectItem(first);
  } else {
    DeleteChildren(target);
    PopulateFolder(GetItemPath(target), target, false);
  }
  tree_->SetRedraw(true);
}

void ExplorerTree::SortAll() {
  SortLevel(platform::TVI_ROOT);
  for (TreeItem item = tree_->Child(platform::TVI_ROOT); item != kNoTreeItem; item = NextItemPreorder(item)) {
    if (tree_->ItemParam(item) == static_cast<std::uint32_t>(ItemKind::Folder) && IsExpanded(item))
      SortLevel(item);
  }
}

void ExplorerTree::SortByName() {
  settings_.sortMode = 0;
  if (tree_) SortAll();
}

void ExplorerTree::SortByType() {
  settings_.sortMode = 1;
  if (tree_) SortAll();
}

void ExplorerTree::PageUp() {
  if (tree_) tree_->WindowProc(platform::WM_KEYDOWN, platform::VK_PRIOR, 0);
}

void ExplorerTree::PageDown() {
  if (tree_) tree_->WindowProc(platform::WM_KEYDOWN, platform::VK_NEXT, 0);
}

void ExplorerTree::GoToParent() {
  if (!tree_ || tree_->Selection() == kNoTreeItem) return;
  const TreeItem parent = tree_->ParentOf(tree_->Selection());
  if (parent == kNoTreeItem) return;
  tree_->SelectItem(parent);
  tree_->EnsureVisible(parent);
}

void ExplorerTree::SetMarkStyle(bool showBold) {
  settings_.showBold = showBold;
  if (showBold) {
    markState_ = platform::TVIS_BOLD;
    unmarkState_ = 0;
    stateMask_ = platform::TVIS_BOLD;
  } else {
    markState_ = platform::IndexToStateImageMask(2);
    unmarkState_ = platform::IndexToStateImageMask(1);
    stateMask_ = platform::TVIS_STATEIMAGEMASK;
  }
  if (!tree_) return;
  if (tree_->HasCheckBoxes() == showBold) tree_->SetCheckBoxes(!showBold);
  // Only what is visible is converted; collapsed branches get the style when expanded.
  for (TreeItem item = tree_->FirstVisible(); item != kNoTreeItem; item = tree_->NextVisible(item)) {
    const std::uint32_t state = tree_->ItemState(item);
    const bool marked = (state & platform::TVIS_BOLD) ||
                        (state & platform::TVIS_STATEIMAGEMASK) == platform::IndexToStateImageMask(2);
    if (!marked) continue;
    if (showBold) {
      tree_->SetItemState(item, platform::TVIS_BOLD, platform::TVIS_BOLD | platform::TVIS_STATEIMAGEMASK);
    } else {
      tree_->SetItemState(item, platform::IndexToStateImageMask(2),
                          platform::TVIS_BOLD | platform::TVIS_STATEIMAGEMASK);
    }
  }
}

void ExplorerTree::MarkItem(TreeItem item, std::uint32_t state, std::uint32_t mask) {
  if (tree_ && item != kNoTreeItem) tree_->SetItemState(item, state, mask);
}

bool ExplorerTree::OnStorageChange(std::uint32_t event, std::u16string_view item) {
  if (!tree_ || item.empty()) return false;
  const std::u16string_view name = item.substr(1);
  if (event == kMediaInserted || event == kDriveAdded) {
    TreeItem after = platform::TVI_FIRST;
    for (TreeItem at = tree_->Child(platform::TVI_ROOT); at != kNoTreeItem; at = tree_->NextSibling(at)) {
      if (platform::CompareCollated(tree_->ItemText(at), name) > 0) break;
      after = at;
    }
    platform::TreeInsert insert;
    insert.parent = platform::TVI_ROOT;
    insert.insertAfter = after;
    insert.text = std::u16string(name);
    insert.image = insert.selectedImage = folderIcon_;
    insert.children = true;
    insert.param = static_cast<std::uint32_t>(ItemKind::Folder);
    tree_->InsertItem(insert);
    return false;
  }
  if (event == kMediaRemoved || event == kDriveRemoved) {
    if (const TreeItem card = ChildNamed(kNoTreeItem, name); card != kNoTreeItem) {
      tree_->DeleteItem(card);
      const std::u16string folder = u"\\" + std::u16string(name);
      // Entries on the card, or the card itself; not those of another card whose name
      // merely starts the same way ("\Card2" when "\Card" goes).
      return selection_.RemoveIf([&](const SelectionEntry& entry) {
        const std::u16string_view path = entry.path;
        return path.size() >= folder.size() &&
               platform::EqualsIgnoreCase(path.substr(0, folder.size()), folder) &&
               (path.size() == folder.size() || path[folder.size()] == u'\\');
      }) > 0;
    }
  }
  return false;
}

}  // namespace ferrolind
