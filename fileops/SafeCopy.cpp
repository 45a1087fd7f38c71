#include "fileops/SafeCopy.h"

#include <atomic>
#include <cstdint>

#include "platform/storage/Device.h"
#include "platform/storage/FileSystem.h"
#include "util/FormatText.h"
#include "util/PathText.h"

namespace ferrolind {

namespace {

// Numbers only grow, so two temporary names of one run never meet even before the
// first file exists.
std::atomic<std::uint32_t> nextTemporary{1};

// Removes a temporary file after a failure.
void DiscardTemporary(std::u16string_view temporary) {
  platform::FileSystem& files = platform::Files();
  const platform::ErrorCode deleted = files.DeleteFile(temporary);
  if (deleted == platform::kSuccess || deleted == platform::kErrorFileNotFound) return;
  // A copy of a read-only file is read-only too, and a file may be held for a moment:
  // the attributes are cleared and the delete is tried once more. Whether clearing
  // worked shows in that delete.
  static_cast<void>(files.SetAttributes(temporary, platform::kAttrNormal));
  // The failure that brought us here is the one the caller reports; a temporary that
  // cannot be deleted even now adds nothing the user could act on.
  static_cast<void>(files.DeleteFile(temporary));
}

}  // namespace

std::u16string TemporaryNameIn(std::u16string_view folder) {
  for (;;) {
    const std::uint32_t number = nextTemporary.fetch_add(1);
    std::u16string path = JoinPath(folder, FormatText(u"~fl%d.tmp", {number}));
    if (!PathExists(path)) return path;
  }
}

platform::ErrorCode ReplaceWithFile(std::u16string_view temporary, std::u16string_view target) {
  // One rename: the target has its old content up to the moment it has the new one. A
  // read-only or in-ROM target, and a folder, refuse it.
  const platform::ErrorCode error = platform::Files().ReplaceFile(temporary, target);
  if (error != platform::kSuccess) DiscardTemporary(temporary);
  return error;
}

platform::ErrorCode CopyFileReplacing(std::u16string_view from, std::u16string_view to) {
  platform::FileSystem& files = platform::Files();
  platform::FolderHandle source;
  platform::FolderHandle target;
  if (platform::ErrorCode error = files.OpenFolder(ParentPathOf(from), &source); error != platform::kSuccess)
    return error;
  if (platform::ErrorCode error = files.OpenFolder(ParentPathOf(to), &target); error != platform::kSuccess)
    return error;
  return files.CopyFileReplacing(source, FileNameOf(from), target, FileNameOf(to));
}

}  // namespace ferrolind
