#include "app/HandOff.h"

#include <chrono>
#include <thread>
#include <vector>

#include "platform/base/Messages.h"
#include "platform/base/Utf.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/NamedMutex.h"
#include "platform/windowing/WindowDirectory.h"
#include "resources/CommandIds.h"

namespace ferrolind {

namespace {

// Other second starts may be handing over before this one, each within its own bound.
constexpr auto kTurnWait = std::chrono::seconds(10);
// The running instance takes the file when its message loop comes to the notification.
constexpr auto kTakeWait = std::chrono::seconds(5);

bool HandOffFileExists() {
  std::uint32_t attributes = 0;
  return platform::Files().GetAttributes(kHandOffFile, &attributes) == platform::kSuccess;
}

// Writes the hand-off file, tells the running window and waits until it has taken the
// file. Returns why not, or nothing when it was handed over. A file this start wrote is
// never left behind for a later reader.
std::string HandOver(const std::filesystem::path& deviceDir, const platform::RemoteWindow& running,
                     std::u16string_view commandLine) {
  // Exactly two bytes a character, little-endian, no terminator and no byte-order mark.
  const std::vector<std::uint8_t> bytes = platform::ToUtf16LeBytes(commandLine, false);
  if (bytes.size() > kHandOffLimit) return "it is longer than the hand-off file may be";

  bool busy = false;
  platform::ErrorCode error = platform::kSuccess;
  const auto turn = platform::NamedMutex::Create(deviceDir, kHandOffTurn, &busy, &error);
  if (!turn)
    return "the hand-off lock cannot be made (error " + std::to_string(platform::ErrorNumber(error)) + ")";
  if (!turn->Wait(kTurnWait)) return "other starts kept the hand-off file busy";

  platform::FileHandle file;
  if (platform::Files().Open(kHandOffFile, platform::Access::Write, platform::Disposition::CreateAlways,
                             platform::kAttrNormal, &file) != platform::kSuccess)
    return "the hand-off file cannot be written";
  std::uint32_t written = 0;
  const bool complete =
      file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written) == platform::kSuccess &&
      written == bytes.size();
  if (file.Close() != platform::kSuccess || !complete) {
    static_cast<void>(platform::Files().DeleteFile(kHandOffFile));
    return "the hand-off file cannot be written";
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!platform::WindowDirectory::PostMessage(running, platform::WM_COMMAND, kCmdReadHandOff,
                                              static_cast<platform::LParam>(written))) {
    static_cast<void>(platform::Files().DeleteFile(kHandOffFile));
    return "the running instance cannot be told";
  }
  // The turn is held until the running instance has deleted the file, so no other start
  // rewrites it under the reader.
  const auto deadline = std::chrono::steady_clock::now() + kTakeWait;
  while (HandOffFileExists()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      static_cast<void>(platform::Files().DeleteFile(kHandOffFile));
      return "the running instance did not take it";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

}  // namespace

int HandOffToRunningInstance(const std::filesystem::path& deviceDir, std::u16string_view commandLine,
                             std::string* report) {
  *report = "another instance runs on this device";
  const auto running = platform::WindowDirectory::Find(deviceDir, kInstanceIdentifier);
  if (!running) {
    *report += ", but its window cannot be reached";
    return kExitSecondStart;
  }
  static_cast<void>(platform::WindowDirectory::SetForeground(*running));
  if (commandLine.empty()) {
    *report += "; it was brought to the front";
    return kExitSecondStart;
  }
  const std::string failure = HandOver(deviceDir, *running, commandLine);
  *report += failure.empty() ? "; the argument was handed to it"
                             : "; the argument could not be handed to it: " + failure;
  return kExitSecondStart;
}

std::optional<std::u16string> ReadHandOff(std::uint32_t announcedBytes) {
  // The count comes from another process: one above the limit is refused before anything
  // is opened, and nothing larger than the file is ever allocated.
  if (announcedBytes == 0 || announcedBytes > kHandOffLimit) return std::nullopt;
  platform::FileHandle file;
  // Only a second start makes the file; a missing one is no hand-off and stays missing.
  if (platform::Files().Open(kHandOffFile, platform::Access::Read, platform::Disposition::OpenExisting,
                             platform::kAttrNormal, &file) != platform::kSuccess)
    return std::nullopt;
  std::uint64_t size = 0;
  std::vector<std::uint8_t> bytes;
  std::uint32_t total = 0;
  if (file.Size(&size) == platform::kSuccess && size >= announcedBytes && size <= kHandOffLimit) {
    bytes.resize(announcedBytes);
    while (total < announcedBytes) {
      std::uint32_t done = 0;
      if (file.Read(bytes.data() + total, announcedBytes - total, &done) != platform::kSuccess || done == 0)
        break;
      total += done;
    }
  }
  // Only read from, so closing cannot lose anything.
  static_cast<void>(file.Close());
  if (total == 0 || total != announcedBytes) return std::nullopt;
  std::u16string text = platform::FromUtf16LeBytes(bytes, false);
  // A file that cannot be deleted does no harm: the start that wrote it deletes it when
  // it gives up waiting.
  static_cast<void>(platform::Files().DeleteFile(kHandOffFile));
  return text;
}

}  // namespace ferrolind
