#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Messages.h"
#include "platform/storage/FileSystem.h"

namespace platform {

// Events the shell reports (FileChangeInfo::eventId; bits of a registration's mask).
inline constexpr std::uint32_t SHCNE_MEDIAINSERTED = 0x00000020;
inline constexpr std::uint32_t SHCNE_MEDIAREMOVED = 0x00000040;
inline constexpr std::uint32_t SHCNE_DRIVEREMOVED = 0x00000080;
inline constexpr std::uint32_t SHCNE_DRIVEADD = 0x00000100;

// One change, as a registered window receives it with WM_FILECHANGEINFO.
struct FileChangeInfo {
  std::uint32_t eventId = 0;  // one SHCNE_ value
  std::u16string item1;       // the device path concerned, such as "\Storage Card"
  std::u16string item2;       // a second path where the event has one; else empty
  std::uint32_t attributes = 0;
  FileTime modified = 0;
  std::uint64_t fileSize = 0;
};

// Ownership of a delivered change: WM_FILECHANGEINFO's lParam points at a FileChangeInfo
// of the receiver's own, which it must release with ShellChangeNotifyFree (or hold through
// TakeFileChangeInfo) whatever it does with it; a forgotten one is a leak that the leak
// checker reports. A change that no window receives (its window was destroyed before the
// message was dispatched, or the desktop ended first) is freed by the desktop, which the
// shell tells how (Desktop::SetPostedDisposer). So nothing the shell posts can leak.

// Registers `window` for the events in `eventMask` (a second call replaces the mask).
// False when there is no desktop, `window` is not a window or the mask is empty. A
// window deregisters before it is destroyed, as it does on the phone; a registration of a
// window that is gone is dropped at the next change.
bool ShellChangeNotifyRegister(Hwnd window, std::uint32_t eventMask);
// False when `window` was not registered.
bool ShellChangeNotifyDeregister(Hwnd window);

// Posts a copy of `change` to every registered window whose mask includes its event;
// answers how many were posted to. Safe from any thread.
int ShellChangeNotify(const FileChangeInfo& change);

// Releases a delivered change; null is ignored.
void ShellChangeNotifyFree(FileChangeInfo* change);

struct FileChangeInfoFree {
  void operator()(FileChangeInfo* change) const { ShellChangeNotifyFree(change); }
};
using FileChangeInfoPtr = std::unique_ptr<FileChangeInfo, FileChangeInfoFree>;

// Takes ownership of WM_FILECHANGEINFO's lParam, so that every way out of the handler
// frees it.
inline FileChangeInfoPtr TakeFileChangeInfo(LParam lParam) {
  return FileChangeInfoPtr(reinterpret_cast<FileChangeInfo*>(lParam));
}

}  // namespace platform
