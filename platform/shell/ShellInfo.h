#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/ErrorCode.h"
#include "platform/graphics/ImageList.h"

namespace platform {

// What GetFileInfo is asked for.
inline constexpr std::uint32_t SHGFI_LARGEICON = 0x0000;
inline constexpr std::uint32_t SHGFI_SMALLICON = 0x0001;
inline constexpr std::uint32_t SHGFI_OPENICON = 0x0002;           // a folder's open picture
inline constexpr std::uint32_t SHGFI_USEFILEATTRIBUTES = 0x0010;  // trust the given attributes
inline constexpr std::uint32_t SHGFI_DISPLAYNAME = 0x0200;
inline constexpr std::uint32_t SHGFI_SYSICONINDEX = 0x4000;

// The overlay number of the shortcut arrow in both system lists.
inline constexpr int kShortcutOverlay = 2;

struct FileInfo {
  // With SHGFI_SYSICONINDEX: the picture's index. The small and the large list keep the
  // same index for the same picture, so SHGFI_SMALLICON and SHGFI_LARGEICON only say
  // which list the caller draws from.
  int iconIndex = -1;
  // The attributes the answer was made from (the given ones with SHGFI_USEFILEATTRIBUTES).
  std::uint32_t attributes = 0;
  // With SHGFI_DISPLAYNAME: the last path component as the file system spells it; the
  // root ("\" or empty) is named in the platform's language ("My Device").
  std::u16string displayName;
};

// The shell's system icon lists, one each per process: 16 x 16 and 32 x 32. They start
// with the generic pictures (file, folder, open folder, text, image, audio, archive,
// program, shortcut, shortcut arrow as overlay kShortcutOverlay) and grow as file types
// with pictures of their own are met. Owned by the shell; never changed by callers.
std::shared_ptr<const ImageList> SystemSmallIcons();
std::shared_ptr<const ImageList> SystemLargeIcons();

// The shell's file information for a device path. Without SHGFI_USEFILEATTRIBUTES the
// path is looked up on the current device (its errors: kErrorFileNotFound,
// kErrorPathNotFound; kErrorPathNotFound without a device); with it the disk is not
// touched and `attributes` decides (a folder when kAttrDirectory is set), so patterns
// such as "*.*" are fine.
//
// A file's icon comes from its type, found by extension in the registry's classes root:
// ".ext" names a class, whose "DefaultIcon" may name a BMP, PNG, JPEG or GIF file on the
// device (a ",index" after it is ignored). That picture is scaled into both lists once;
// anything else (no class, no such file, not a picture, a program's icon resource) falls
// back to the generic picture for the extension. The answer for an extension is kept
// (ignoring case) until FlushFileTypeIcons or until another device becomes current.
// Safe to call from any thread.
ErrorCode GetFileInfo(std::u16string_view path, std::uint32_t attributes, std::uint32_t flags,
                      FileInfo* info);

// Forgets the icons found for file types, for after the file associations changed.
// Pictures already in the lists keep their indices.
void FlushFileTypeIcons();

}  // namespace platform
