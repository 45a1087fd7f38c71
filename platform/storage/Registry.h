#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ErrorCode.h"

namespace platform {

// An open registry key. The three roots are predefined handles that never need closing;
// every other handle comes from CreateKey and is released with CloseKey. 0 is no key.
using KeyHandle = std::uintptr_t;

inline constexpr KeyHandle kNoKey = 0;
inline constexpr KeyHandle kClassesRoot = 0x80000000;
inline constexpr KeyHandle kCurrentUser = 0x80000001;
inline constexpr KeyHandle kLocalMachine = 0x80000002;

// The phone's bounds: names in characters (terminator excluded); depth counts the keys
// from a root down to a key, so a root's direct subkey is at depth 1.
inline constexpr std::uint32_t kMaxKeyNameLength = 255;
inline constexpr std::uint32_t kMaxValueNameLength = 16383;
inline constexpr std::uint32_t kMaxKeyDepth = 16;

enum class ValueType : std::uint32_t { None = 0, String = 1, Binary = 3, Dword = 4 };

// The phone's hierarchical key/value store, kept in one SQLite file per device.
// Key and value names compare ignoring case and keep the case they were created with; the
// unnamed default value and the value named "Default" are one value, enumerated unnamed.
// Subkeys and values enumerate in creation order.
// Every write is committed before the call returns. Safe to call from any thread.
class Registry {
 public:
  // Opens or creates the store at `file` (its folder must exist; an empty file counts as
  // missing). A file that exists but is not a sound registry, or is another program's
  // database, is never replaced or changed: the result is null and `error` names the file
  // and the fault, e.g. "The registry file F is damaged: file is not a database". A `file`
  // that is a symbolic link is refused, dangling or not, so the store never lands outside
  // its folder.
  static std::unique_ptr<Registry> Open(const std::filesystem::path& file, std::string* error);
  ~Registry();

  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  const std::filesystem::path& File() const;

  // Create-or-open: missing keys along `subkey` ("A\B\C", relative to `parent`) are created.
  // An empty subkey opens `parent` itself as a new handle. An empty name inside the path
  // fails with kErrorBadPathName; a name with NUL or longer than kMaxKeyNameLength, or a new
  // key deeper than kMaxKeyDepth, with kErrorInvalidParameter (deeper keys that a file holds
  // already still open). A handle whose key was deleted fails with kErrorKeyDeleted.
  ErrorCode CreateKey(KeyHandle parent, std::u16string_view subkey, KeyHandle* result);
  // Open only: kErrorFileNotFound when the key does not exist.
  ErrorCode OpenKey(KeyHandle parent, std::u16string_view subkey, KeyHandle* result);
  // Closing a root does nothing; closing an unknown or closed handle: kErrorInvalidHandle.
  ErrorCode CloseKey(KeyHandle key);

  // Two-step read as the phone does it: with data == nullptr only *size (bytes) is set;
  // with a buffer too small the call fails with kErrorMoreData and sets *size.
  // type may be nullptr. Missing value: kErrorFileNotFound.
  ErrorCode QueryValue(KeyHandle key, std::u16string_view name, ValueType* type, void* data,
                       std::uint32_t* size);
  // Creates the value or replaces its type and data in place (its enumeration position
  // stays). Strings are stored as the bytes given; a Dword must be 4 bytes.
  ErrorCode SetValue(KeyHandle key, std::u16string_view name, ValueType type, const void* data,
                     std::uint32_t size);
  ErrorCode DeleteValue(KeyHandle key, std::u16string_view name);

  // Enumeration by index in creation order; kErrorNoMoreItems past the end. Names longer
  // than `capacity` characters (terminator excluded) fail with kErrorMoreData; a capacity
  // of kMaxValueNameLength holds every name the registry accepts. A stored name that is
  // not whole UTF-16 code units, or a key name that is empty or holds a backslash (only
  // another SQLite client can store these), fails with kErrorBadDatabase.
  ErrorCode EnumKey(KeyHandle key, std::uint32_t index, std::u16string* name, std::uint32_t capacity = 259);
  ErrorCode EnumValue(KeyHandle key, std::uint32_t index, std::u16string* name, ValueType* type = nullptr,
                      std::vector<std::uint8_t>* data = nullptr, std::uint32_t capacity = 259);

  // Deletes the key at `subkey` below `key` (usually a direct subkey; empty: `key` itself)
  // with everything below it. The roots cannot be deleted: kErrorAccessDenied.
  ErrorCode DeleteKey(KeyHandle key, std::u16string_view subkey);

  // Runs `work`, which calls this registry, as one transaction: its writes are committed
  // together when it returns kSuccess and none of them stay when it returns an error (that
  // error is the result). Other threads wait meanwhile. Handles opened inside an undone
  // transaction are invalid afterwards, as their keys may be gone.
  ErrorCode RunAtomically(const std::function<ErrorCode()>& work);

 private:
  struct Impl;
  explicit Registry(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
