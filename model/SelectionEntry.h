#pragma once

#include <cstdint>
#include <string>

#include "model/ItemKind.h"
#include "platform/controls/TreeView.h"

namespace ferrolind {

// One file or folder of the selection set, with the totals the header shows.
struct SelectionEntry {
  std::u16string path;
  platform::TreeItem item = platform::kNoTreeItem;  // the tree item showing it, if loaded
  ItemKind kind = ItemKind::None;
  std::uint32_t size = 0;         // low 32 bits; a folder: of all files below it
  std::uint32_t fileCount = 0;    // a folder: files below it, all levels
  std::uint32_t folderCount = 0;  // a folder: folders below it, itself not counted
};

}  // namespace ferrolind
