#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/Registry.h"

namespace ferrolind {

// Read with this default, a missing value is returned without being written back.
inline constexpr std::uint32_t kNoWriteBack = 0xDEF0;

// The one registry wrapper of the program. Opening always creates the key when missing;
// reads with a default write the default back, so every value the program reads exists
// afterwards. A key that could not be opened makes every later call fail quietly.
// A name given as a default-constructed view (no text at all) is absent: the call fails
// without touching the registry.
class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  void Open(platform::KeyHandle root, std::u16string_view path);
  // Opens another path into this object; the caller closes the previous key first.
  platform::ErrorCode Reopen(platform::KeyHandle root, std::u16string_view path);
  void Close();
  bool IsOpen() const { return handle_ != platform::kNoKey; }

  std::uint32_t QueryDword(std::u16string_view name, std::uint32_t defaultValue);
  bool SetDword(std::u16string_view name, std::uint32_t value);
  std::u16string QueryString(std::u16string_view name, std::optional<std::u16string_view> defaultText);
  bool SetString(std::u16string_view name, std::u16string_view text);

  bool EnumFirstSubkey(std::u16string* name);
  bool EnumNextSubkey(std::u16string* name);
  bool EnumFirstValue(std::u16string* name);
  bool EnumNextValue(std::u16string* name);

  bool DeleteValue(std::u16string_view name);
  // The registry's status, 0 on success.
  platform::ErrorCode DeleteSubkey(std::u16string_view name);

 private:
  static bool Absent(std::u16string_view name) { return name.data() == nullptr; }
  bool EnumSubkey(std::u16string* name);
  bool EnumValue(std::u16string* name);

  platform::KeyHandle handle_ = platform::kNoKey;
  std::uint32_t subkeyIndex_ = 0;
  std::uint32_t valueIndex_ = 0;
  std::u16string path_;  // kept for the key's path; unused by the program so far
};

}  // namespace ferrolind
