#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/SelectionSet.h"
#include "model/Settings.h"
#include "platform/base/Messages.h"
#include "platform/controls/TreeView.h"

namespace ferrolind {

// The tree of the file system in the main window. Its top level is the root folder's
// entries; folders are read when expanded, every time. Each item's value is its
// ItemKind, and an item's path is "\" + the texts from the top level down. Items of the
// selection carry the mark state of the current style (bold or a ticked check box).
class ExplorerTree {
 public:
  // The shell's small icon for a file path, an index in the tree's image list.
  using FileIconLookup = std::function<int(std::u16string_view path)>;

  ExplorerTree(SelectionSet& selection, Settings& settings);

  void Attach(platform::TreeView* tree, platform::Hwnd owner);
  platform::TreeView* Control() const { return tree_; }
  void SetIcons(int folderIcon, int openFolderIcon, FileIconLookup fileIcon);

  std::u16string GetItemPath(platform::TreeItem item) const;
  ItemKind GetFocusedKind() const;
  bool IsFocusedZip() const;
  bool IsFocusedMarked() const;

  // Lists `path` ("\*.*" below it) into `parent`'s children, or in single-item mode the
  // one entry `path` names, which then becomes the focused item.
  void PopulateFolder(std::u16string_view path, platform::TreeItem parent, bool singleItem);
  void DeleteChildren(platform::TreeItem item);
  static bool HasEntries(std::u16string_view folderPath);
  bool IsExpanded(platform::TreeItem item) const;
  // The child of `parent` (kNoTreeItem: the top level) named `name` ignoring case, or
  // kNoTreeItem.
  platform::TreeItem ChildNamed(platform::TreeItem parent, std::u16string_view name) const;
  platform::TreeItem NextItemPreorder(platform::TreeItem item) const;
  // TVN_ITEMEXPANDING: an expanding folder is read again; the expansion is always allowed.
  void OnItemExpanding(platform::TreeItem item, std::uint32_t action);
  // Expands the folders down to `path` (no leading "\") and focuses its item; reports
  // string 96 when a folder on the way is missing. False on failure.
  bool RevealPath(std::u16string_view path);
  void RefreshFolder();
  void SortByName();
  void SortByType();
  void PageUp();
  void PageDown();
  void GoToParent();

  // The mark style: bold text, or ticked check boxes.
  std::uint32_t MarkState() const { return markState_; }
  std::uint32_t UnmarkState() const { return unmarkState_; }
  std::uint32_t StateMask() const { return stateMask_; }
  // Switches the style and converts the marks of the visible items.
  void SetMarkStyle(bool showBold);
  void MarkItem(platform::TreeItem item, std::uint32_t state, std::uint32_t mask);
  // A storage card came or went: the shell's event and its item ("\Storage Card"). True
  // when selection entries below a removed card were dropped, so the totals need
  // refreshing.
  bool OnStorageChange(std::uint32_t event, std::u16string_view item);

 private:
  platform::TreeItem InsertEntry(platform::TreeItem parent, std::u16string_view folder,
                                 std::u16string_view name, std::uint32_t attributes, bool withinSelection);
  void SortLevel(platform::TreeItem parent);
  void SortAll();

  SelectionSet& selection_;
  Settings& settings_;
  platform::TreeView* tree_ = nullptr;
  platform::Hwnd owner_ = platform::kNoWindow;
  int folderIcon_ = 0;
  int openFolderIcon_ = 0;
  FileIconLookup fileIcon_;
  std::uint32_t markState_ = platform::TVIS_BOLD;
  std::uint32_t unmarkState_ = 0;
  std::uint32_t stateMask_ = platform::TVIS_BOLD;
};

}  // namespace ferrolind
