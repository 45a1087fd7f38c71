#include "fileops/PasteCommands.h"

#include <vector>

#include "explorer/FrameContext.h"
#include "fileops/DeleteCommands.h"
#include "fileops/DestinationFolder.h"
#include "fileops/SafeCopy.h"
#include "fileops/SelectionCommands.h"
#include "platform/base/CaseFold.h"
#include "platform/controls/MessageBox.h"
#include "platform/shell/Shortcut.h"
#include "platform/storage/Device.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/NormalCursor.h"
#include "platform/windowing/WaitCursor.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/QuestionBoxDialog.h"
#include "util/FormatText.h"
#include "util/PathText.h"

namespace ferrolind {

using platform::TreeItem;

namespace {

constexpr std::u16string_view kShortcutEnding = u".lnk";

}  // namespace

PasteCommands::PasteCommands(FrameContext& frame) : frame_(frame) {}

void PasteCommands::Report(std::uint32_t messageId, std::u16string_view path) {
  const platform::NormalCursor normal;
  platform::MessageBox(frame_.Handle(), FormatText(LoadString(messageId), {path}),
                       LoadString(kStrErrorCaption), platform::MB_OK | platform::MB_ICONSTOP);
}

PasteName PasteCommands::ResolvePasteName(const SelectionEntry& entry, bool forShortcut,
                                          std::u16string_view destination, bool& yesToAll, bool& noToAll) {
  PasteName out{CollisionResult::Proceed, FileNameOf(entry.path), ParentPathOf(entry.path)};
  const std::u16string_view ending = forShortcut ? kShortcutEnding : std::u16string_view();
  auto existing = [&](const std::u16string& name) {
    return JoinPath(destination, name + std::u16string(ending));
  };

  if (PathEquals(out.sourceFolder, destination)) {
    if (frame_.Selection().Mode() == ClipboardMode::Cut) {
      out.result = CollisionResult::SameFolder;
      return out;
    }
    const std::u16string prefix = LoadString(forShortcut ? kStrShortcutPrefix : kStrCopyPrefix);
    // Without a prefix no new name can be made, and the copy would meet its source.
    if (prefix.empty()) {
      out.result = CollisionResult::SameFolder;
      return out;
    }
    // The prefix accumulates: the second copy of "a" is "Kopie Kopie a".
    do {
      out.name = prefix + out.name;
    } while (PathExists(existing(out.name)));
    return out;
  }

  const std::u16string target = existing(out.name);
  if (!PathExists(target)) return out;
  if (noToAll) {
    out.result = CollisionResult::Skip;
    return out;
  }
  if (yesToAll) {
    out.result = CollisionResult::Overwrite;
    return out;
  }
  // A shortcut replaces a file whatever its entry is; the folder question exists only in
  // some translations.
  const bool asFolder = entry.kind == ItemKind::Folder && !forShortcut &&
                        ActiveResources().String(kStrFolderExistsOverwrite) != nullptr;
  const std::u16string question =
      FormatText(LoadString(asFolder ? kStrFolderExistsOverwrite : kStrFileExistsOverwrite), {target});
  int answer;
  {
    // The question is answered with the normal cursor; the wait cursor comes back after it.
    const platform::NormalCursor normal;
    answer = QuestionBoxDialog::Ask(platform::Screen().ActiveWindow(), question, yesToAll, noToAll);
  }
  out.result = answer == QuestionBoxDialog::kNo ? CollisionResult::Skip : CollisionResult::Overwrite;
  return out;
}

TreeItem PasteCommands::ExpandedItemOf(std::u16string_view path) const {
  const ExplorerTree& tree = frame_.Tree();
  // Down the path's names from the top level: an item that is loaded has its ancestors
  // loaded too.
  TreeItem item = platform::kNoTreeItem;
  std::u16string_view rest = path;
  if (!rest.empty() && rest.front() == u'\\') rest.remove_prefix(1);
  while (!rest.empty()) {
    const auto slash = rest.find(u'\\');
    const std::u16string_view name = rest.substr(0, slash);
    const TreeItem child = tree.ChildNamed(item, name);
    if (child == platform::kNoTreeItem) return platform::kNoTreeItem;
    item = child;
    rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
  }
  return tree.IsExpanded(item) ? item : platform::kNoTreeItem;
}

void PasteCommands::ShowNewItem(TreeItem folder, std::u16string_view path, bool isNew) {
  ExplorerTree& tree = frame_.Tree();
  platform::TreeView* view = tree.Control();
  if (!view) return;
  if (folder != platform::kNoTreeItem) view->SetItemChildrenFlag(folder, true);
  // The top level is always open. An item that was there before is listed already.
  if (isNew && (folder == platform::kNoTreeItem || tree.IsExpanded(folder)))
    tree.PopulateFolder(path, folder, true);
}

bool PasteCommands::CopyFolderTree(std::u16string_view source, std::u16string_view target) {
  return CopyFolderInto(source, target, target);
}

bool PasteCommands::CopyFolderInto(std::u16string_view source, std::u16string_view target,
                                   std::u16string_view writing) {
  platform::FileSystem& files = platform::Files();
  // Each folder is opened once for all its files, not walked to again for every one. A
  // source that is gone leaves nothing behind, not even the folder.
  platform::FolderHandle from;
  if (files.OpenFolder(source, &from) != platform::kSuccess) return false;
  platform::FindData found;
  const bool existed = files.Stat(target, &found) == platform::kSuccess;
  if (existed && !(found.attributes & platform::kAttrDirectory)) return false;
  if (!existed && files.CreateDirectory(target) != platform::kSuccess) return false;
  platform::FolderHandle into;
  if (files.OpenFolder(target, &into) != platform::kSuccess) return false;

  // The names and the folder bits are all a copy needs, in whatever order the folder holds them.
  std::vector<platform::FindData> entries;
  const platform::ErrorCode listed =
      files.Find(JoinPath(source, u"*.*"), &entries, platform::FindOptions{.sizesOnly = true});
  if (listed == platform::kErrorFileNotFound) return true;  // an empty folder
  if (listed != platform::kSuccess) return false;

  // Only a folder that was there before can be open in the tree already.
  const TreeItem shown = existed ? ExpandedItemOf(target) : platform::kNoTreeItem;
  for (const platform::FindData& entry : entries) {
    const std::u16string fromPath = JoinPath(source, entry.name);
    const std::u16string toPath = JoinPath(target, entry.name);
    const bool isNew = shown != platform::kNoTreeItem && !PathExists(toPath);
    if (entry.attributes & platform::kAttrDirectory) {
      // The folder being written may have appeared inside the source, whatever its
      // spelling: it is the copy's output, never its input.
      bool isOutput = false;
      if (files.IsWithin(writing, fromPath, &isOutput) == platform::kSuccess && isOutput) continue;
      if (!CopyFolderInto(fromPath, toPath, writing)) return false;
    } else if (files.CopyFileReplacing(from, entry.name, into, entry.name) != platform::kSuccess) {
      Report(kStrCopyFileFailed, fromPath);
      return false;
    }
    if (isNew) frame_.Tree().PopulateFolder(toPath, shown, true);
  }
  return true;
}

bool PasteCommands::Overlaps(const SelectionEntry& entry, std::u16string_view destination) const {
  // In its own folder an entry gets a new name (or is refused as the same folder).
  if (PathEquals(ParentPathOf(entry.path), destination)) return false;
  platform::FileSystem& files = platform::Files();
  // The target lies inside the source when the destination does; a missing source is
  // the copy's own failure to report.
  bool within = false;
  if (files.IsWithin(destination, entry.path, &within) == platform::kSuccess && within) return true;
  // The target holds the source: a merge into it would copy the source onto itself.
  const std::u16string target = JoinPath(destination, FileNameOf(entry.path));
  return files.IsWithin(entry.path, target, &within) == platform::kSuccess && within;
}

void PasteCommands::PasteSelection() {
  SelectionSet& selection = frame_.Selection();
  ExplorerTree& tree = frame_.Tree();
  const ClipboardMode mode = selection.Mode();
  Destination destination;
  if (mode == ClipboardMode::None || !DestinationFolder(tree, &destination)) return;
  if (SelectionCommands(frame_).IsWithinSelection(destination.path, kStrPasteWithinItself)) return;

  // The normal cursor comes back as the run ends, however it ends.
  const platform::WaitCursor wait;
  const bool cut = mode == ClipboardMode::Cut;
  bool yesToAll = false;
  bool noToAll = false;
  // The set can change while a question or message waits (a card taken out drops its
  // entries), so the run works on its own copy and asks the set again after each.
  const std::vector<SelectionEntry> entries = selection.Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const SelectionEntry& entry = *it;
    if (selection.Find(entry.path) < 0) continue;
    if (Overlaps(entry, destination.path)) {
      Report(kStrPasteWithinItself, entry.path);
      break;
    }
    const PasteName name = ResolvePasteName(entry, false, destination.path, yesToAll, noToAll);
    if (name.result == CollisionResult::SameFolder) {
      const platform::NormalCursor normal;
      platform::MessageBox(frame_.Handle(), LoadString(kStrSourceEqualsDestination),
                           LoadString(kStrErrorCaption), platform::MB_OK | platform::MB_ICONSTOP);
      break;
    }
    if (name.result == CollisionResult::Skip || selection.Find(entry.path) < 0) continue;

    const std::u16string target = JoinPath(destination.path, name.name);
    const bool isFolder = entry.kind == ItemKind::Folder;
    const bool copied = isFolder ? CopyFolderTree(entry.path, target)
                                 : CopyFileReplacing(entry.path, target) == platform::kSuccess;
    if (!copied) {
      Report(isFolder ? (cut ? kStrMoveFolderFailed : kStrCopyFolderFailed)
                      : (cut ? kStrMoveFileFailed : kStrCopyFileFailed),
             entry.path);
      break;
    }
    // The copy is complete and shown before the source goes, so a source that cannot be
    // deleted leaves both visible, as the message says.
    const bool overwritten = name.result == CollisionResult::Overwrite;
    ShowNewItem(destination.item, target, !overwritten);
    if (overwritten && PathEquals(tree.GetItemPath(tree.Control()->Selection()), target))
      frame_.Information().StartInfoTimer();

    if (cut) {
      const bool removed = isFolder ? DeleteCommands::DeleteFolderTree(entry.path, frame_.Handle())
                                    : platform::Files().DeleteFile(entry.path) == platform::kSuccess;
      if (!removed) {
        Report(kStrMovedButNotDeleted, entry.path);
        break;
      }
      platform::TreeView* view = tree.Control();
      if (entry.item != platform::kNoTreeItem && view->Exists(entry.item)) view->DeleteItem(entry.item);
      if (const int at = selection.Find(entry.path); at >= 0)
        selection.RemoveAt(static_cast<std::size_t>(at));
    }
  }

  frame_.ShowSelectionSummary();
  frame_.UpdateMenuState();
}

void PasteCommands::PasteShortcuts() {
  SelectionSet& selection = frame_.Selection();
  Destination destination;
  if (selection.Mode() != ClipboardMode::Copy || !DestinationFolder(frame_.Tree(), &destination)) return;

  const platform::WaitCursor wait;
  bool yesToAll = false;
  bool noToAll = false;
  // Its own copy of the set, as paste keeps: a question may outlive entries.
  const std::vector<SelectionEntry> entries = selection.Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const SelectionEntry& entry = *it;
    if (selection.Find(entry.path) < 0) continue;
    const PasteName name = ResolvePasteName(entry, true, destination.path, yesToAll, noToAll);
    if (name.result == CollisionResult::Skip || name.result == CollisionResult::SameFolder ||
        selection.Find(entry.path) < 0)
      continue;
    const std::u16string path = JoinPath(destination.path, name.name + std::u16string(kShortcutEnding));
    const std::u16string target = u"\"" + entry.path + u"\"";
    const bool overwrite = name.result == CollisionResult::Overwrite;
    bool written;
    if (overwrite) {
      // Written beside the old shortcut first, so a failure keeps the old one.
      const std::u16string temporary = TemporaryNameIn(destination.path);
      written = platform::CreateShortcut(temporary, target) &&
                ReplaceWithFile(temporary, path) == platform::kSuccess;
    } else {
      written = platform::CreateShortcut(path, target);
    }
    if (!written) {
      Report(kStrCreateShortcutFailed, entry.path);
      break;
    }
    ShowNewItem(destination.item, path, !overwrite);
  }
}

}  // namespace ferrolind
