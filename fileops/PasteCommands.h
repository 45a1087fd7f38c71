#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/SelectionEntry.h"
#include "platform/controls/TreeView.h"

namespace ferrolind {

class FrameContext;

// How one selection entry meets the destination folder.
enum class CollisionResult { Proceed = 0, SameFolder = 1, Skip = 2, Overwrite = 3 };

struct PasteName {
  CollisionResult result = CollisionResult::Proceed;
  std::u16string name;          // the name to write in the destination folder
  std::u16string sourceFolder;  // the entry's folder
};

// Paste and paste shortcut: every entry of the selection, from the last to the first,
// copied (or moved in Cut mode) into the focused folder, or a shortcut to it written
// there. The first failure ends the run; what was done stays done. Copies go through
// a temporary file, so a failed copy never costs the file it was to replace, and a move
// deletes its source only once the copy is complete.
class PasteCommands {
 public:
  explicit PasteCommands(FrameContext& frame);

  // Command 40004 and key 3.
  void PasteSelection();
  // Command 40009 and key 4, in Copy mode only. A shortcut is named after its entry with
  // ".lnk" added; existence is tested with that ending. Inside the entry's own folder the
  // name gets string 31 in front until it is free; elsewhere an existing shortcut of
  // that name is the overwrite question's subject: Skip keeps it, Overwrite replaces it.
  void PasteShortcuts();

  // The name `entry` gets in `destination`: inside its own folder a prefixed name
  // in Copy mode (string 29, or 31 for a shortcut) and SameFolder in Cut mode; elsewhere
  // an existing name is asked about (or settled by the run's flags). A shortcut's name
  // is tested with ".lnk" added.
  PasteName ResolvePasteName(const SelectionEntry& entry, bool forShortcut, std::u16string_view destination,
                             bool& yesToAll, bool& noToAll);
  // Copies the folder `source` with everything below it to `target`, merging into a
  // target that exists (files of the same name are replaced without asking). Reports a
  // file that cannot be copied (string 28); false on any failure, and false without
  // creating anything when the source is gone. Never descends into the target itself,
  // should it lie inside the source.
  bool CopyFolderTree(std::u16string_view source, std::u16string_view target);
  // True when pasting `entry` into `destination` would write into the entry itself or
  // merge it into a folder that holds it, compared by identity, not by spelling.
  bool Overlaps(const SelectionEntry& entry, std::u16string_view destination) const;

 private:
  // CopyFolderTree one level down; `writing` is the top target, skipped wherever it shows.
  bool CopyFolderInto(std::u16string_view source, std::u16string_view target, std::u16string_view writing);
  void Report(std::uint32_t messageId, std::u16string_view path);
  // The loaded tree item that shows `path` when it is shown expanded, else none.
  platform::TreeItem ExpandedItemOf(std::u16string_view path) const;
  // Records a new item of the destination folder in the tree: the folder has children
  // now, and an open folder lists it.
  void ShowNewItem(platform::TreeItem folder, std::u16string_view path, bool isNew);

  FrameContext& frame_;
};

}  // namespace ferrolind
