#include "fileops/DeleteCommands.h"

#include <string>
#include <vector>

#include "explorer/FrameContext.h"
#include "fileops/DeleteSelectionDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/storage/Device.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/NormalCursor.h"
#include "platform/windowing/WaitCursor.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "util/FormatText.h"
#include "util/PathText.h"

namespace ferrolind {

namespace {

// Every message of a deletion: the normal cursor is shown while it is read.
void ReportFailure(platform::Hwnd owner, std::uint32_t textId, std::u16string_view path) {
  const platform::NormalCursor normal;
  platform::MessageBox(owner, FormatText(LoadString(textId), {path}), LoadString(kStrErrorCaption),
                       platform::MB_OK | platform::MB_ICONSTOP);
}

}  // namespace

DeleteCommands::DeleteCommands(FrameContext& frame) : frame_(frame) {}

bool DeleteCommands::DeleteFolderTree(std::u16string_view folder, platform::Hwnd owner,
                                      std::u16string* reported) {
  std::vector<platform::FindData> entries;
  // An empty folder lists nothing; a folder that cannot be listed fails at its removal,
  // which is reported. A failed listing leaves `entries` empty.
  static_cast<void>(platform::Files().Find(JoinPath(folder, u"*.*"), &entries));
  for (const platform::FindData& entry : entries) {
    const std::u16string path = JoinPath(folder, entry.name);
    if (entry.attributes & platform::kAttrDirectory) {
      if (!DeleteFolderTree(path, owner, reported)) return false;
    } else if (platform::Files().DeleteFile(path) != platform::kSuccess) {
      ReportFailure(owner, kStrDeleteFileFailed, path);
      if (reported) *reported = path;
      return false;
    }
  }
  if (platform::Files().RemoveDirectory(folder) != platform::kSuccess) {
    ReportFailure(owner, kStrDeleteFolderFailed, folder);
    if (reported) *reported = std::u16string(folder);
    return false;
  }
  return true;
}

bool DeleteCommands::DeleteEntry(std::u16string_view path, bool isFolder) {
  std::u16string reported;
  const bool deleted = isFolder ? DeleteFolderTree(path, frame_.Handle(), &reported)
                                : platform::Files().DeleteFile(path) == platform::kSuccess;
  // A folder that could not be removed itself has had its message; the same box twice
  // would only make the user answer it twice.
  if (!deleted && reported != path)
    ReportFailure(frame_.Handle(), isFolder ? kStrDeleteFolderFailed : kStrDeleteFileFailed, path);
  return deleted;
}

void DeleteCommands::RemoveTreeItem(platform::TreeItem item, std::u16string_view path) {
  platform::TreeView* view = frame_.Tree().Control();
  // An entry's item may be gone with a collapsed folder's children; then there is
  // nothing to remove.
  if (!view || item == platform::kNoTreeItem || !view->Exists(item)) return;
  if (frame_.Tree().GetItemPath(item) == path) view->DeleteItem(item);
}

void DeleteCommands::DeleteCurrentItem() {
  ExplorerTree& tree = frame_.Tree();
  const ItemKind kind = tree.GetFocusedKind();
  if (kind == ItemKind::None) return;
  const platform::TreeItem item = tree.Control()->Selection();
  const std::u16string path = tree.GetItemPath(item);

  const int answer =
      platform::MessageBox(frame_.Handle(), FormatText(LoadString(kStrConfirmDeleteItem), {path}),
                           LoadString(kStrConfirmCaption), platform::MB_YESNO | platform::MB_ICONQUESTION);
  if (answer != platform::IDYES) return;

  {
    const platform::WaitCursor wait;
    if (DeleteEntry(path, kind == ItemKind::Folder)) RemoveTreeItem(item, path);
  }

  if (DropEntriesWithin(path)) frame_.ShowSelectionSummary();
}

bool DeleteCommands::DropEntriesWithin(std::u16string_view path) {
  SelectionSet& selection = frame_.Selection();
  bool dropped = false;
  for (std::size_t i = selection.Count(); i-- > 0;) {
    const SelectionEntry entry = selection.At(i);
    // The item's own entry goes even when the deletion failed. Entries inside a folder
    // go with what was deleted of it, and so do their tree items; what a failure left
    // behind stays selected.
    if (entry.path != path) {
      if (!IsPathBelowIgnoringCase(entry.path, path) || PathExists(entry.path)) continue;
      RemoveTreeItem(entry.item, entry.path);
    }
    selection.RemoveAt(i);
    dropped = true;
  }
  return dropped;
}

void DeleteCommands::DeleteSelection() {
  SelectionSet& selection = frame_.Selection();
  {
    DeleteSelectionDialog dialog(selection);
    dialog.RunModal(platform::Screen().ActiveWindow());
    if (!dialog.Confirmed()) return;
  }

  const platform::WaitCursor wait;
  for (std::size_t i = selection.Count(); i-- > 0;) {
    const SelectionEntry entry = selection.At(i);
    if (!DeleteEntry(entry.path, entry.kind == ItemKind::Folder)) break;
    RemoveTreeItem(entry.item, entry.path);
    selection.RemoveAt(i);
  }
  frame_.ShowSelectionSummary();
}

}  // namespace ferrolind
