#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/ClipboardMode.h"
#include "model/SelectionEntry.h"
#include "platform/controls/TreeView.h"

namespace ferrolind {

// The files and folders the user gathered anywhere in the tree, in the order added,
// with the clipboard mode beside them. An empty set has no clipboard mode: emptying the
// set ends the mode, and a mode asked for while it is empty stays None. An entry is its
// path exactly as the listing gave it: the host may hold names that differ only in case,
// and an entry must never stand for a file the user did not mark. A lookup by path goes
// through an index, so large selections stay fast.
class SelectionSet {
 public:
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<SelectionEntry>& Entries() const { return entries_; }
  const SelectionEntry& At(std::size_t index) const { return entries_[index]; }

  ClipboardMode Mode() const { return mode_; }
  void SetMode(ClipboardMode mode) { mode_ = entries_.empty() ? ClipboardMode::None : mode; }

  // Index of the entry whose path is `path`, or -1.
  int Find(std::u16string_view path) const;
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
  // Entries that are `from` or lie below it take `to` in place of that part of their
  // paths, as the content of a renamed folder does. Answers how many changed.
  std::size_t RenameWithin(std::u16string_view from, std::u16string_view to);

 private:
  void Reindex();
  void EndModeWhenEmpty();

  std::vector<SelectionEntry> entries_;
  std::unordered_map<std::u16string, std::size_t> index_;  // path -> position
  ClipboardMode mode_ = ClipboardMode::None;
};

}  // namespace ferrolind
