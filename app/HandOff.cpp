#include "app/HandOff.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/base/Messages.h"
#include "platform/base/Utf.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileSystem.h"
#include "platform/windowing/WindowDirectory.h"
#include "resources/CommandIds.h"

namespace ferrolind {

int HandOffToRunningInstance(const std::filesystem::path& deviceDir, std::u16string_view commandLine) {
  const auto running = platform::WindowDirectory::Find(deviceDir, kInstanceIdentifier);
  if (running) platform::WindowDirectory::SetForeground(*running);
  if (commandLine.empty()) return kExitSecondStart;

  // Exactly two bytes a character, little-endian, no terminator and no byte-order mark.
  const std::vector<std::uint8_t> bytes = platform::ToUtf16LeBytes(commandLine, false);
  std::uint32_t written = 0;
  platform::FileHandle file;
  if (platform::Files().Open(kHandOffFile, platform::Access::Write, platform::Disposition::CreateAlways,
                             platform::kAttrNormal, &file) == platform::kSuccess) {
    // Whatever the write's outcome, the count it reported is what the notification
    // carries; the running instance takes the text only when it reads exactly that many
    // bytes, so a close that fails and leaves the file short is caught there too.
    static_cast<void>(file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written));
    static_cast<void>(file.Close());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The count the write reported travels with the notification; a failed write sends 0,
  // which the running instance ignores.
  if (running)
    platform::WindowDirectory::PostMessage(*running, platform::WM_COMMAND, kCmdReadHandOff,
                                           static_cast<platform::LParam>(written));
  return kExitSecondStart;
}

std::optional<std::u16string> ReadHandOff(std::uint32_t announcedBytes) {
  platform::FileHandle file;
  if (platform::Files().Open(kHandOffFile, platform::Access::Read, platform::Disposition::OpenAlways,
                             platform::kAttrNormal, &file) != platform::kSuccess)
    return std::nullopt;
  // The count comes from another process: never allocate more than the file holds.
  std::uint64_t size = 0;
  // A size that cannot be learned stays 0, and then nothing is read.
  static_cast<void>(file.Size(&size));
  const auto wanted = static_cast<std::uint32_t>(std::min<std::uint64_t>(announcedBytes, size));
  std::vector<std::uint8_t> bytes(wanted);
  std::uint32_t total = 0;
  while (total < wanted) {
    std::uint32_t done = 0;
    if (file.Read(bytes.data() + total, wanted - total, &done) != platform::kSuccess || done == 0) break;
    total += done;
  }
  // Only read from, so closing cannot lose anything.
  static_cast<void>(file.Close());
  if (total == 0 || total != announcedBytes) return std::nullopt;
  std::u16string text = platform::FromUtf16LeBytes(bytes, false);
  // A file that cannot be deleted does no harm: the next second start writes it anew
  // before it announces anything.
  static_cast<void>(platform::Files().DeleteFile(kHandOffFile));
  return text;
}

}  // namespace ferrolind
