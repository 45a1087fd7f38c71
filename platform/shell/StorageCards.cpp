#include "platform/shell/StorageCards.h"

#include <mutex>
#include <string>

#include "platform/base/CaseFold.h"
#include "platform/shell/ShellChangeNotify.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileAttributes.h"

namespace platform {

namespace {

// Mount and post under one lock, so two threads' changes are told in the order made.
std::mutex g_mutex;

FileChangeInfo CardChange(std::uint32_t event, std::u16string_view name) {
  FileChangeInfo change;
  change.eventId = event;
  change.item1 = u"\\" + std::u16string(name);
  change.attributes = kAttrDirectory | kAttrTemporary;
  return change;
}

}  // namespace

ErrorCode StorageCards::Insert(std::u16string_view name, const std::filesystem::path& hostDir) {
  Device* device = Device::Current();
  if (!device) return kErrorNotSupported;
  std::lock_guard lock(g_mutex);
  if (ErrorCode error = device->Files().Mount(name, hostDir); error != kSuccess) return error;
  ShellChangeNotify(CardChange(SHCNE_MEDIAINSERTED, name));
  return kSuccess;
}

ErrorCode StorageCards::Remove(std::u16string_view name) {
  Device* device = Device::Current();
  if (!device) return kErrorNotSupported;
  std::lock_guard lock(g_mutex);
  std::u16string mounted;
  for (const std::u16string& card : device->Files().MountedCards())
    if (EqualsIgnoreCase(card, name)) mounted = card;
  if (mounted.empty()) return kErrorFileNotFound;
  if (ErrorCode error = device->Files().Unmount(mounted); error != kSuccess) return error;
  ShellChangeNotify(CardChange(SHCNE_MEDIAREMOVED, mounted));
  return kSuccess;
}

bool StorageCards::IsInserted(std::u16string_view name) {
  Device* device = Device::Current();
  if (!device) return false;
  std::lock_guard lock(g_mutex);
  for (const std::u16string& card : device->Files().MountedCards())
    if (EqualsIgnoreCase(card, name)) return true;
  return false;
}

}  // namespace platform
