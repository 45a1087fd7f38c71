#pragma once

#include <cstdint>
#include <string_view>

#include "model/SelectionSet.h"
#include "platform/controls/TreeView.h"

namespace ferrolind {

class ExplorerTree;
class FrameContext;

// Totals of a folder's contents, all levels.
struct FolderMeasure {
  std::uint32_t bytes = 0;  // sum of the low 32 bits of each file's size
  std::uint32_t files = 0;
  std::uint32_t folders = 0;
};

// The main window's commands on the selection set: select and deselect the focused
// item, clear, and the checks other operations make against the set.
class SelectionCommands {
 public:
  explicit SelectionCommands(FrameContext& frame);

  // Command 40021 and the star key.
  void ToggleSelection();
  // Command 40020 and the hash key.
  void ClearSelection();
  // Marks or unmarks every loaded descendant of `item`; the item itself is not touched.
  void MarkSubtree(platform::TreeItem item, bool marked);
  // True, after showing string `messageId`, when `destination` is an entry's path or lies
  // below one.
  bool IsWithinSelection(std::u16string_view destination, std::uint32_t messageId);
  static FolderMeasure MeasureFolder(std::u16string_view path);

 private:
  void MarkItem(platform::TreeItem item, bool marked);
  void AfterChange();

  FrameContext& frame_;
};

}  // namespace ferrolind
