#pragma once

#include <string>
#include <string_view>

#include "platform/base/ErrorCode.h"

namespace ferrolind {

// Writes that never cost the file they replace: a replacing file is complete under a
// temporary name in the target's folder before one rename puts it in the target's place.
// An existing target survives every failure unchanged, and no temporary file, nor a new
// file half written, is left behind.

// A name in `folder` that nothing has yet, for a temporary file ("~fl" + number + ".tmp").
std::u16string TemporaryNameIn(std::u16string_view folder);

// Copies the file `from` to `to`, replacing a file that is there. Read-only and in-ROM
// targets are refused (kErrorAccessDenied), as is a folder of that name. A folder copy
// that copies many files opens the folders once and calls the file system's own
// CopyFileReplacing, which this is made of.
platform::ErrorCode CopyFileReplacing(std::u16string_view from, std::u16string_view to);

// Moves the complete file `temporary` to `target` in one rename, replacing a file that is
// there: the target has its old content until it has the new one. `temporary` is gone
// afterwards either way.
platform::ErrorCode ReplaceWithFile(std::u16string_view temporary, std::u16string_view target);

}  // namespace ferrolind
