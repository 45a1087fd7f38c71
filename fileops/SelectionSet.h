#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/TreeView.h"

namespace ferrolind {

// What cut or copy made of the selection: the clipboard is the selection itself.
enum class ClipboardMode { None, Copy, Cut };

// Kind of a tree item: 0 no item, 1 folder, 2 file.
enum class ItemKind : std::uint32_t { None = 0, Folder = 1, File = 2 };

struct SelectionEntry {
  std::u16string path;
  platform::TreeItem item = platform::kNoTreeItem;  // the tree item showing it, if loaded
  ItemKind kind = ItemKind::None;
  std::int32_t size = 0;
  std::int32_t fileCount = 0;
  std::int32_t folderCount = 0;
};

// The files and folders the user gathered anywhere in the tree, in the order added.
class SelectionSet {
 public:
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<SelectionEntry>& Entries() const { return entries_; }

  ClipboardMode Mode() const { return mode_; }
  void SetMode(ClipboardMode mode) { mode_ = mode; }

 private:
  std::vector<SelectionEntry> entries_;
  ClipboardMode mode_ = ClipboardMode::None;
};

}  // namespace ferrolind
