#include "platform/shell/Shortcut.h"

#include <cstdint>

#include "platform/base/Utf.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileSystem.h"

namespace platform {

namespace {

// A shortcut names one command line; anything longer is not a shortcut.
constexpr std::uint32_t kMaxShortcutBytes = 4096;

// Strict UTF-8: FromUtf8 replaces malformed bytes, so a round trip that changes the
// bytes means they were not UTF-8.
bool IsUtf8(std::string_view bytes) { return ToUtf8(FromUtf8(bytes)) == bytes; }

}  // namespace

std::string ShortcutText(std::u16string_view target) {
  return std::to_string(target.size()) + "#" + ToUtf8(target);
}

bool ParseShortcutText(std::string_view bytes, std::u16string* target) {
  std::size_t at = 0;
  std::uint64_t count = 0;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
    count = count * 10 + static_cast<std::uint64_t>(bytes[at] - '0');
    if (count > kMaxShortcutBytes) return false;
    ++at;
  }
  if (at == 0 || at >= bytes.size() || bytes[at] != '#') return false;
  const std::string_view text = bytes.substr(at + 1);
  if (!IsUtf8(text)) return false;
  std::u16string decoded = FromUtf8(text);
  if (decoded.size() != count) return false;
  *target = std::move(decoded);
  return true;
}

bool CreateShortcut(std::u16string_view path, std::u16string_view target) {
  const std::string text = ShortcutText(target);
  if (text.size() > kMaxShortcutBytes) return false;
  FileHandle file;
  if (Files().Open(path, Access::Write, Disposition::CreateNew, kAttrNormal, &file) != kSuccess) return false;
  std::uint32_t written = 0;
  const ErrorCode error = file.Write(text.data(), static_cast<std::uint32_t>(text.size()), &written);
  const ErrorCode closed = file.Close();
  if (error != kSuccess || written != text.size() || closed != kSuccess) {
    // The write's failure is what the caller learns; a half-written file that cannot be
    // deleted either is still better reported as that failure than as a shortcut.
    static_cast<void>(Files().DeleteFile(path));
    return false;
  }
  return true;
}

bool ReadShortcut(std::u16string_view path, std::u16string* target) {
  FileHandle file;
  if (Files().Open(path, Access::Read, Disposition::OpenExisting, 0, &file) != kSuccess) return false;
  std::uint64_t size = 0;
  if (file.Size(&size) != kSuccess || size > kMaxShortcutBytes) return false;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::uint32_t done = 0;
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    if (file.Read(bytes.data() + filled, static_cast<std::uint32_t>(bytes.size() - filled), &done) !=
            kSuccess ||
        done == 0)
      return false;
    filled += done;
  }
  return ParseShortcutText(bytes, target);
}

}  // namespace platform
