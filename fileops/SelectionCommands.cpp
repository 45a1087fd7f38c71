#include "fileops/SelectionCommands.h"

#include <vector>

#include "explorer/FrameContext.h"
#include "platform/controls/MessageBox.h"
#include "platform/storage/Device.h"
#include "platform/windowing/WaitCursor.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "util/PathText.h"

namespace ferrolind {

using platform::TreeItem;

SelectionCommands::SelectionCommands(FrameContext& frame) : frame_(frame) {}

void SelectionCommands::MarkItem(TreeItem item, bool marked) {
  ExplorerTree& tree = frame_.Tree();
  tree.MarkItem(item, marked ? tree.MarkState() : tree.UnmarkState(), tree.StateMask());
}

void SelectionCommands::MarkSubtree(TreeItem item, bool marked) {
  platform::TreeView* view = frame_.Tree().Control();
  if (!view || item == platform::kNoTreeItem) return;
  // Depth first without recursion: a deep tree cannot exhaust the stack.
  std::vector<TreeItem> pending{item};
  while (!pending.empty()) {
    const TreeItem parent = pending.back();
    pending.pop_back();
    for (TreeItem child = view->Child(parent); child != platform::kNoTreeItem;
         child = view->NextSibling(child)) {
      MarkItem(child, marked);
      if (view->Child(child) != platform::kNoTreeItem) pending.push_back(child);
    }
  }
}

FolderMeasure SelectionCommands::MeasureFolder(std::u16string_view path) {
  FolderMeasure measure;
  std::vector<std::u16string> folders{std::u16string(path)};
  std::vector<platform::FindData> entries;
  platform::FindOptions sizes;
  sizes.sizesOnly = true;
  while (!folders.empty()) {
    const std::u16string folder = std::move(folders.back());
    folders.pop_back();
    if (platform::Files().Find(JoinPath(folder, u"*.*"), &entries, sizes) != platform::kSuccess) continue;
    // Reversed onto the stack so that folders are walked in listing order.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->attributes & platform::kAttrDirectory) {
        ++measure.folders;
        folders.push_back(JoinPath(folder, it->name));
      } else {
        ++measure.files;
        measure.bytes += static_cast<std::uint32_t>(it->size);
      }
    }
  }
  return measure;
}

void SelectionCommands::ToggleSelection() {
  ExplorerTree& tree = frame_.Tree();
  platform::TreeView* view = tree.Control();
  if (!view || view->Selection() == platform::kNoTreeItem) return;
  const TreeItem item = view->Selection();
  const ItemKind kind = static_cast<ItemKind>(view->ItemParam(item));
  if (kind == ItemKind::None) return;
  const std::u16string path = tree.GetItemPath(item);
  SelectionSet& selection = frame_.Selection();

  if (tree.IsFocusedMarked()) {
    const int index = selection.Find(path);
    if (index < 0) {
      // Marked only because a folder above it is selected.
      platform::MessageBox(frame_.Handle(), LoadString(kStrSelectedThroughParent),
                           LoadString(kStrErrorCaption), platform::MB_OK | platform::MB_ICONSTOP);
      return;
    }
    MarkItem(item, false);
    selection.RemoveAt(static_cast<std::size_t>(index));
    MarkSubtree(item, false);
  } else {
    if (kind == ItemKind::Folder) {
      selection.RemoveIf([&](const SelectionEntry& entry) { return IsPathBelow(entry.path, path); });
    }
    MarkItem(item, true);
    MarkSubtree(item, true);
    SelectionEntry entry{path, item, kind};
    if (kind == ItemKind::File) {
      platform::FindData found;
      if (platform::Files().Stat(path, &found) == platform::kSuccess)
        entry.size = static_cast<std::uint32_t>(found.size);
    } else {
      FolderMeasure measure;
      {
        const platform::WaitCursor wait;
        measure = MeasureFolder(path);
      }
      entry.size = measure.bytes;
      entry.fileCount = measure.files;
      entry.folderCount = measure.folders;
    }
    selection.Append(std::move(entry));
  }
  AfterChange();
}

void SelectionCommands::ClearSelection() {
  const platform::WaitCursor wait;
  SelectionSet& selection = frame_.Selection();
  for (const SelectionEntry& entry : selection.Entries()) {
    MarkItem(entry.item, false);
    MarkSubtree(entry.item, false);
  }
  selection.Clear();
  AfterChange();
}

bool SelectionCommands::IsWithinSelection(std::u16string_view destination, std::uint32_t messageId) {
  if (!frame_.Selection().IsWithinEntry(destination)) return false;
  platform::MessageBox(frame_.Handle(), LoadString(messageId), LoadString(kStrErrorCaption),
                       platform::MB_OK | platform::MB_ICONSTOP);
  return true;
}

void SelectionCommands::AfterChange() {
  frame_.UpdateMenuState();
  frame_.ShowSelectionSummary();
}

}  // namespace ferrolind
