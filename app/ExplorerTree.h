#pragma once

#include <cstdint>
#include <string>

#include "fileops/SelectionSet.h"
#include "platform/TreeView.h"

namespace ferrolind {

// The tree of the file system in the main window: items are files and folders, each
// item's value is its ItemKind, and an item's path is "\" + the texts from the top level
// down. Selected items carry the mark state of the current mark style.
class ExplorerTree {
 public:
  void Attach(platform::TreeView* tree) { tree_ = tree; }
  platform::TreeView* Control() const { return tree_; }

  std::u16string GetItemPath(platform::TreeItem item) const;
  ItemKind GetFocusedKind() const;
  bool IsFocusedZip() const;
  bool IsFocusedMarked() const;

  // The mark style: bold text, or ticked check boxes.
  std::uint32_t MarkState() const { return markState_; }
  std::uint32_t UnmarkState() const { return unmarkState_; }
  std::uint32_t StateMask() const { return stateMask_; }
  void SetMarkStyle(bool showBold);

 private:
  platform::TreeView* tree_ = nullptr;
  std::uint32_t markState_ = platform::TVIS_BOLD;
  std::uint32_t unmarkState_ = 0;
  std::uint32_t stateMask_ = platform::TVIS_BOLD;
};

}  // namespace ferrolind
