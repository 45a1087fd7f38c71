#pragma once

#include <string>

#include "platform/controls/TreeView.h"

namespace ferrolind {

class ExplorerTree;

// The folder that paste, new, zip and receive write into, from the focused tree item:
// a folder is its own destination; a file's destination is its folder. `item` is the
// tree item that shows the folder (none for the root).
struct Destination {
  std::u16string path;
  platform::TreeItem item = platform::kNoTreeItem;
};

// False when nothing (or no file or folder) is focused.
bool DestinationFolder(const ExplorerTree& tree, Destination* destination);

}  // namespace ferrolind
