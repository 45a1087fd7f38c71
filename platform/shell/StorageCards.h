#pragma once

#include <filesystem>
#include <string_view>

#include "platform/base/ErrorCode.h"

namespace platform {

// Storage cards coming and going on the current device, as the phone's user makes them:
// the file system mounts or unmounts the card, then the shell tells the windows that
// registered for it (ShellChangeNotifyRegister). Safe from any thread; the changes of
// concurrent calls reach the windows in the order the cards came and went.
class StorageCards {
 public:
  // Shows `hostDir` as the top-level folder "\name" and posts SHCNE_MEDIAINSERTED with
  // item1 "\name". On failure nothing is posted and the file system's error comes back:
  // kErrorAlreadyExists when the root has an entry of that name, kErrorPathNotFound when
  // `hostDir` is no folder, kErrorInvalidParameter when `hostDir` is, holds or lies inside
  // the device's root folder or another card's folder (by identity, not by spelling),
  // kErrorInvalidName for a name that is not one path component; kErrorNotSupported
  // without a current device.
  static ErrorCode Insert(std::u16string_view name, const std::filesystem::path& hostDir);
  // Takes the card away and posts SHCNE_MEDIAREMOVED with item1 "\" + the card's name as
  // it was inserted. kErrorFileNotFound when no card has that name (ignoring case).
  static ErrorCode Remove(std::u16string_view name);
  // Whether a card of that name (ignoring case) is in the phone now.
  static bool IsInserted(std::u16string_view name);
};

}  // namespace platform
