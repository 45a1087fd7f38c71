#include "fileops/DestinationFolder.h"

#include "explorer/ExplorerTree.h"
#include "util/PathText.h"

namespace ferrolind {

bool DestinationFolder(const ExplorerTree& tree, Destination* destination) {
  const platform::TreeView* view = tree.Control();
  if (!view || view->Selection() == platform::kNoTreeItem) return false;
  const platform::TreeItem focused = view->Selection();
  switch (tree.GetFocusedKind()) {
    case ItemKind::Folder: *destination = {tree.GetItemPath(focused), focused}; return true;
    case ItemKind::File:
      *destination = {ParentPathOf(tree.GetItemPath(focused)), view->ParentOf(focused)};
      return true;
    default: return false;
  }
}

}  // namespace ferrolind
