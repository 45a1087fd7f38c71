#include "model/SelectionSet.h"

#include "util/PathText.h"

namespace ferrolind {

int SelectionSet::Find(std::u16string_view path) const {
  if (index_.empty()) return -1;
  const auto it = index_.find(std::u16string(path));
  return it == index_.end() ? -1 : static_cast<int>(it->second);
}

bool SelectionSet::IsWithinEntry(std::u16string_view path) const {
  for (const SelectionEntry& entry : entries_)
    if (IsPathBelow(path, entry.path, true)) return true;
  return false;
}

void SelectionSet::Append(SelectionEntry entry) {
  index_[entry.path] = entries_.size();
  entries_.push_back(std::move(entry));
}

void SelectionSet::RemoveAt(std::size_t index) {
  index_.erase(entries_[index].path);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  // Only the entries after it moved; removing the last one, as the operations that walk
  // the set backwards do, costs nothing more.
  for (std::size_t i = index; i < entries_.size(); ++i) index_[entries_[i].path] = i;
  EndModeWhenEmpty();
}

std::size_t SelectionSet::RemoveIf(const std::function<bool(const SelectionEntry&)>& remove) {
  const std::size_t before = entries_.size();
  std::erase_if(entries_, remove);
  if (entries_.size() != before) Reindex();
  EndModeWhenEmpty();
  return before - entries_.size();
}

void SelectionSet::Clear() {
  entries_.clear();
  index_.clear();
  EndModeWhenEmpty();
}

void SelectionSet::SetPath(std::size_t index, std::u16string path) {
  index_.erase(entries_[index].path);
  entries_[index].path = std::move(path);
  index_[entries_[index].path] = index;
}

std::size_t SelectionSet::RenameWithin(std::u16string_view from, std::u16string_view to) {
  std::size_t renamed = 0;
  for (SelectionEntry& entry : entries_) {
    if (!IsPathBelow(entry.path, from, true)) continue;
    entry.path = std::u16string(to) + entry.path.substr(from.size());
    ++renamed;
  }
  if (renamed != 0) Reindex();
  return renamed;
}

void SelectionSet::Reindex() {
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].path] = i;
}

void SelectionSet::EndModeWhenEmpty() {
  if (entries_.empty()) mode_ = ClipboardMode::None;
}

}  // namespace ferrolind
