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

}  // namespace

std::u16string TemporaryNameIn(std::u16string_view folder) {
  for (;;) {
    const std::uint32_t number = nextTemporary.fetch_add(1);
    std::u16string path = JoinPath(folder, FormatText(u"~fl%d.tmp", {number}));
    if (!PathExists(path)) return path;
  }
}

platform::ErrorCode ReplaceWithFile(std::u16string_view temporary, std::u16string_view target) {
  platform::FileSystem& files = platform::Files();
  platform::FindData existing;
  const bool exists = files.Stat(target, &existing) == platform::kSuccess;
  platform::ErrorCode error = platform::kSuccess;
  if (!exists) {
    error = files.MoveFile(temporary, target);
  } else if (existing.attributes & platform::kAttrDirectory) {
    error = platform::kErrorAccessDenied;
  } else {
    // The old file is moved aside rather than deleted, so it can come back if the new
    // one cannot take its place. A read-only or in-ROM target refuses the move.
    const std::u16string aside = TemporaryNameIn(ParentPathOf(target));
    error = files.MoveFile(target, aside);
    if (error == platform::kSuccess) {
      error = files.MoveFile(temporary, target);
      if (error == platform::kSuccess) {
        // FIXME: a set-aside file that cannot be deleted stays under its temporary name.
        files.DeleteFile(aside);
      } else {
        files.MoveFile(aside, target);
      }
    }
  }
  if (error != platform::kSuccess) files.DeleteFile(temporary);
  return error;
}

platform::ErrorCode CopyFileReplacing(std::u16string_view from, std::u16string_view to) {
  platform::FileSystem& files = platform::Files();
  // Checked before the copy so that a doomed copy of a large file is not made first.
  platform::FindData existing;
  if (files.Stat(to, &existing) == platform::kSuccess &&
      (existing.attributes & (platform::kAttrDirectory | platform::kAttrReadOnly | platform::kAttrInRom)))
    return platform::kErrorAccessDenied;
  const std::u16string temporary = TemporaryNameIn(ParentPathOf(to));
  const platform::ErrorCode error = files.CopyFile(from, temporary, true);
  if (error != platform::kSuccess) {
    // The platform removes a failed copy itself; this only makes sure.
    files.DeleteFile(temporary);
    return error;
  }
  return ReplaceWithFile(temporary, to);
}

}  // namespace ferrolind
