#pragma once

#include <string_view>

#include "platform/controls/TreeView.h"
#include "platform/windowing/Window.h"

namespace ferrolind {

class FrameContext;

// Permanent deletion (there is no recycle bin): the focused item after a yes/no
// question, or every entry of the selection after the confirmation dialog. The caller
// refreshes the menus afterwards.
class DeleteCommands {
 public:
  explicit DeleteCommands(FrameContext& frame);

  // Command 40008.
  void DeleteCurrentItem();
  // Command 40027. Entries go from the last to the first; the first failure ends the
  // run and leaves the entries not yet reached selected.
  void DeleteSelection();

  // Deletes `folder` with everything in it, depth first in listing order, stopping at
  // the first failure: a file that cannot be deleted is reported with string 39, a
  // folder that cannot be removed with string 38 (messages owned by `owner`). What was
  // deleted before the failure stays deleted. `reported`, when given, receives the path
  // the failure's message named.
  static bool DeleteFolderTree(std::u16string_view folder, platform::Hwnd owner,
                               std::u16string* reported = nullptr);

 private:
  // Removes the tree item that shows `path`, if `item` still does.
  void RemoveTreeItem(platform::TreeItem item, std::u16string_view path);
  // Deletes a folder or a file; reports the failure with string 38 or 39.
  bool DeleteEntry(std::u16string_view path, bool isFolder);
  // After `path` was deleted, or deleting it failed: drops its own entry and the entries
  // below it that are gone. Answers whether any went.
  bool DropEntriesWithin(std::u16string_view path);

  FrameContext& frame_;
};

}  // namespace ferrolind
