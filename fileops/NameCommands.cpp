#include "fileops/NameCommands.h"

#include <string>

#include "explorer/FrameContext.h"
#include "fileops/DestinationFolder.h"
#include "platform/controls/MessageBox.h"
#include "platform/storage/Device.h"
#include "platform/windowing/Desktop.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/NameDialog.h"
#include "util/PathText.h"

namespace ferrolind {

namespace {

// Shows a new item below `parent` and focuses it.
void ShowNewItem(ExplorerTree& tree, std::u16string_view path, platform::TreeItem parent) {
  platform::TreeView* view = tree.Control();
  if (parent != platform::kNoTreeItem && !tree.IsExpanded(parent)) {
    // Focusing an item below a collapsed folder expands the folder, which reads it
    // again and would drop an item inserted before; so read it now, new item included.
    // A folder that was empty has no button and would not expand without the flag.
    view->SetItemChildrenFlag(parent, true);
    view->Expand(parent, platform::TVE_EXPAND);
    if (const platform::TreeItem child = tree.ChildNamed(parent, FileNameOf(path));
        child != platform::kNoTreeItem)
      view->SelectItem(child);
    return;
  }
  tree.PopulateFolder(path, parent, true);
}

// A name too long for the file system is said as such where the translation can say it;
// anything else gets the command's own message.
void ReportFailure(platform::Hwnd owner, std::uint32_t textId, platform::ErrorCode error) {
  if (error == platform::kErrorNameTooLong && ActiveResources().String(kStrNameTooLong))
    textId = kStrNameTooLong;
  platform::MessageBox(owner, LoadString(textId), LoadString(kStrErrorCaption),
                       platform::MB_OK | platform::MB_ICONSTOP);
}

}  // namespace

NameCommands::NameCommands(FrameContext& frame) : frame_(frame) {}

void NameCommands::NewFile() { CreateNew(true); }

void NameCommands::NewFolder() { CreateNew(false); }

void NameCommands::CreateNew(bool isFile) {
  ExplorerTree& tree = frame_.Tree();
  if (tree.GetFocusedKind() == ItemKind::None) return;
  NameDialog dialog(isFile, true, LoadString(isFile ? kStrDefaultFileName : kStrDefaultFolderName));
  if (dialog.RunModal(platform::Screen().ActiveWindow()) != 1) return;
  Destination destination;
  if (!DestinationFolder(tree, &destination)) return;

  const std::u16string path = JoinPath(destination.path, dialog.Name());
  if (isFile) {
    // CreateNew: an existing file of that name is never overwritten.
    platform::FileHandle file;
    if (const platform::ErrorCode error = platform::Files().Open(
            path, platform::Access::Write, platform::Disposition::CreateNew, platform::kAttrNormal, &file);
        error != platform::kSuccess) {
      ReportFailure(frame_.Handle(), kStrCreateFileFailed, error);
      return;
    }
    // Nothing was written, so a failed close loses nothing: the new, empty file is there.
    static_cast<void>(file.Close());
  } else if (const platform::ErrorCode error = platform::Files().CreateDirectory(path);
             error != platform::kSuccess) {
    ReportFailure(frame_.Handle(), kStrCreateFolderFailed, error);
    return;
  }
  ShowNewItem(tree, path, destination.item);
}

void NameCommands::RenameItem() {
  ExplorerTree& tree = frame_.Tree();
  const ItemKind kind = tree.GetFocusedKind();
  if (kind == ItemKind::None) return;
  const platform::TreeItem item = tree.Control()->Selection();
  const std::u16string oldPath = tree.GetItemPath(item);
  const std::u16string folder = ParentPathOf(oldPath);

  NameDialog dialog(kind == ItemKind::File, false, FileNameOf(oldPath));
  if (dialog.RunModal(platform::Screen().ActiveWindow()) != 1) return;
  // The name it already has: there is nothing to rename, and nothing to report.
  if (dialog.Name() == FileNameOf(oldPath)) return;

  const std::u16string newPath = JoinPath(folder, dialog.Name());
  if (const platform::ErrorCode error = platform::Files().MoveFile(oldPath, newPath);
      error != platform::kSuccess) {
    ReportFailure(frame_.Handle(), kStrRenameFailed, error);
    return;
  }
  // Children build their paths from the texts above them, so they follow; so must the
  // selection's entries of the item and of everything inside it.
  tree.Control()->SetItemText(item, dialog.Name());
  frame_.Selection().RenameWithin(oldPath, newPath);
}

}  // namespace ferrolind
