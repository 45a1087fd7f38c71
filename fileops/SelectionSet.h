#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/TreeView.h"

namespace ferrolind {

// What cut or copy made of the selection: the clipboard is the selection itself.
enum class ClipboardMode { None = 0, Copy = 1, Cut = 2 };

// Kind of a tree item: 0 no item, 1 folder, 2 file.
enum class ItemKind : std::uint32_t { None = 0, Folder = 1, File = 2 };

struct SelectionEntry {
  std::u16string path;
  platform::TreeItem item = platform::kNoTreeItem;  // the tree item showing it, if loaded
  ItemKind kind = ItemKind::None;
  std::uint32_t size = 0;         // low 32 bits; a folder: of all files below it
  std::uint32_t fileCount = 0;    // a folder: files below it, all levels
  std::uint32_t folderCount = 0;  // a folder: folders below it, itself not counted
};

// The files and folders the user gathered anywhere in the tree, in the order added,
// with the clipboard mode beside them. Paths are unique ignoring case; a lookup by path
// goes through an index, so large selections stay fast.
class SelectionSet {
 public:
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<SelectionEntry>& Entries() const { return entries_; }
  const SelectionEntry& At(std::size_t index) const { return entries_[index]; }

  ClipboardMode Mode() const { return mode_; }
  void SetMode(ClipboardMode mode) { mode_ = mode; }

  // Index of the entry whose path equals `path` ignoring case, or -1.
  int Find(std::u16string_view path) const;
  // The same for a path already folded with platform::FoldCase, for callers that look up
  // many names of one folder and fold the folder's part once.
  int FindFolded(const std::u16string& foldedPath) const;
  // True when `path` is an entry's path or lies below one (case-sensitive prefix
  // followed by "\"), as the tree decides whether a folder's items show marked.
  bool IsWithinEntry(std::u16string_view path) const;

  void Append(SelectionEntry entry);
  void RemoveAt(std::size_t index);
  // Removes every entry `remove` picks; answers how many went.
  std::size_t RemoveIf(const std::function<bool(const SelectionEntry&)>& remove);
  void Clear();
  void SetItem(std::size_t index, platform::TreeItem item) { entries_[index].item = item; }
  void SetPath(std::size_t index, std::u16string path);

 private:
  void Reindex();

  std::vector<SelectionEntry> entries_;
  std::unordered_map<std::u16string, std::size_t> index_;  // folded path -> position
  ClipboardMode mode_ = ClipboardMode::None;
};

}  // namespace ferrolind
