#include "app/ExplorerTree.h"

#include "util/PathText.h"

namespace ferrolind {

std::u16string ExplorerTree::GetItemPath(platform::TreeItem item) const {
  if (!tree_ || item == platform::kNoTreeItem || !tree_->Exists(item)) return {};
  std::u16string path = tree_->ItemText(item);
  for (platform::TreeItem parent = tree_->ParentOf(item); parent != platform::kNoTreeItem;
       parent = tree_->ParentOf(parent)) {
    path = tree_->ItemText(parent) + u"\\" + path;
  }
  return u"\\" + path;
}

ItemKind ExplorerTree::GetFocusedKind() const {
  if (!tree_) return ItemKind::None;
  const platform::TreeItem focused = tree_->Selection();
  if (focused == platform::kNoTreeItem) return ItemKind::None;
  return static_cast<ItemKind>(tree_->ItemParam(focused));
}

bool ExplorerTree::IsFocusedZip() const {
  if (!tree_ || tree_->Selection() == platform::kNoTreeItem) return false;
  return EndsWithZip(tree_->ItemText(tree_->Selection()));
}

bool ExplorerTree::IsFocusedMarked() const {
  if (!tree_ || tree_->Selection() == platform::kNoTreeItem) return false;
  return (tree_->ItemState(tree_->Selection()) & stateMask_) == markState_ && markState_ != 0;
}

void ExplorerTree::SetMarkStyle(bool showBold) {
  if (showBold) {
    markState_ = platform::TVIS_BOLD;
    unmarkState_ = 0;
    stateMask_ = platform::TVIS_BOLD;
  } else {
    markState_ = platform::IndexToStateImageMask(2);
    unmarkState_ = platform::IndexToStateImageMask(1);
    stateMask_ = platform::TVIS_STATEIMAGEMASK;
  }
  if (tree_) tree_->SetCheckBoxes(!showBold);
}

}  // namespace ferrolind
