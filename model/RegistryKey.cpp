#include "model/RegistryKey.h"

#include <vector>

#include "platform/base/Utf.h"
#include "platform/storage/Device.h"

namespace ferrolind {

namespace {
// Subkey enumeration fills a 260-character buffer, terminator included, which holds every
// key name. Value names may be far longer, and one that did not fit would end the
// enumeration before the values after it.
constexpr std::uint32_t kSubkeyNameCapacity = 259;
}  // namespace

RegistryKey::~RegistryKey() { Close(); }

void RegistryKey::Open(platform::KeyHandle root, std::u16string_view path) {
  // The outcome is deliberately ignored: a failed open leaves no handle, and every later
  // call then fails quietly and reads yield their defaults.
  static_cast<void>(Reopen(root, path));
}

platform::ErrorCode RegistryKey::Reopen(platform::KeyHandle root, std::u16string_view path) {
  if (Absent(path)) return platform::kErrorInvalidParameter;
  Close();  // callers close first; this only keeps a forgotten handle from leaking
  subkeyIndex_ = 0;
  valueIndex_ = 0;
  platform::KeyHandle handle = platform::kNoKey;
  const platform::ErrorCode status = platform::Reg().CreateKey(root, path, &handle);
  if (status == platform::kSuccess) handle_ = handle;
  return status;
}

void RegistryKey::Close() {
  // The handle is this object's own and open, so closing it cannot fail; it is
  // forgotten either way.
  if (handle_ != platform::kNoKey) static_cast<void>(platform::Reg().CloseKey(handle_));
  handle_ = platform::kNoKey;
}

std::uint32_t RegistryKey::QueryDword(std::u16string_view name, std::uint32_t defaultValue) {
  if (Absent(name)) return defaultValue;
  std::uint8_t bytes[4] = {};
  std::uint32_t size = sizeof bytes;
  if (IsOpen() && platform::Reg().QueryValue(handle_, name, nullptr, bytes, &size) == platform::kSuccess) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
  }
  if (defaultValue != kNoWriteBack) SetDword(name, defaultValue);
  return defaultValue;
}

bool RegistryKey::SetDword(std::u16string_view name, std::uint32_t value) {
  if (Absent(name) || !IsOpen()) return false;
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16),
                                 static_cast<std::uint8_t>(value >> 24)};
  return platform::Reg().SetValue(handle_, name, platform::ValueType::Dword, bytes, sizeof bytes) ==
         platform::kSuccess;
}

std::u16string RegistryKey::QueryString(std::u16string_view name,
                                        std::optional<std::u16string_view> defaultText) {
  if (Absent(name)) return {};
  std::uint32_t size = 0;
  if (IsOpen() && platform::Reg().QueryValue(handle_, name, nullptr, nullptr, &size) == platform::kSuccess) {
    std::vector<std::uint8_t> bytes(size);
    if (platform::Reg().QueryValue(handle_, name, nullptr, bytes.data(), &size) == platform::kSuccess) {
      // The text ends at its first NUL, or with the data when it has none.
      return platform::FromUtf16LeBytes(std::span(bytes.data(), size), true);
    }
  }
  if (!defaultText) return {};
  SetString(name, *defaultText);
  return std::u16string(*defaultText);
}

bool RegistryKey::SetString(std::u16string_view name, std::u16string_view text) {
  if (Absent(name) || Absent(text) || !IsOpen()) return false;
  const std::vector<std::uint8_t> bytes = platform::ToUtf16LeBytes(text, true);
  return platform::Reg().SetValue(handle_, name, platform::ValueType::String, bytes.data(),
                                  static_cast<std::uint32_t>(bytes.size())) == platform::kSuccess;
}

bool RegistryKey::EnumSubkey(std::u16string* name) {
  return IsOpen() &&
         platform::Reg().EnumKey(handle_, subkeyIndex_, name, kSubkeyNameCapacity) == platform::kSuccess;
}

bool RegistryKey::EnumValue(std::u16string* name) {
  return IsOpen() && platform::Reg().EnumValue(handle_, valueIndex_, name, nullptr, nullptr,
                                               platform::kMaxValueNameLength) == platform::kSuccess;
}

bool RegistryKey::EnumFirstSubkey(std::u16string* name) {
  subkeyIndex_ = 0;
  return EnumSubkey(name);
}

bool RegistryKey::EnumNextSubkey(std::u16string* name) {
  ++subkeyIndex_;
  return EnumSubkey(name);
}

bool RegistryKey::EnumFirstValue(std::u16string* name) {
  valueIndex_ = 0;
  return EnumValue(name);
}

bool RegistryKey::EnumNextValue(std::u16string* name) {
  ++valueIndex_;
  return EnumValue(name);
}

bool RegistryKey::DeleteValue(std::u16string_view name) {
  if (Absent(name) || !IsOpen()) return false;
  return platform::Reg().DeleteValue(handle_, name) == platform::kSuccess;
}

platform::ErrorCode RegistryKey::DeleteSubkey(std::u16string_view name) {
  if (Absent(name)) return platform::kErrorInvalidParameter;
  if (!IsOpen()) return platform::kErrorInvalidHandle;
  return platform::Reg().DeleteKey(handle_, name);
}

}  // namespace ferrolind
