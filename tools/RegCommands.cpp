#include "tools/RegCommands.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/base/CaseFold.h"
#include "platform/base/Utf.h"
#include "tools/RegText.h"

namespace tools {

namespace {

using platform::ErrorCode;
using platform::KeyHandle;
using platform::Registry;

struct Root {
  std::u16string_view name;
  std::u16string_view abbreviation;
  KeyHandle handle;
};

constexpr std::array<Root, 3> kRoots = {{
    {u"HKEY_CLASSES_ROOT", u"HKCR", platform::kClassesRoot},
    {u"HKEY_CURRENT_USER", u"HKCU", platform::kCurrentUser},
    {u"HKEY_LOCAL_MACHINE", u"HKLM", platform::kLocalMachine},
}};

std::string Describe(ErrorCode error) {
  switch (error) {
    case platform::kErrorFileNotFound: return "it does not exist";
    case platform::kErrorAccessDenied: return "access denied";
    case platform::kErrorInvalidParameter: return "invalid name or data";
    case platform::kErrorBadPathName: return "invalid key path";
    case platform::kErrorKeyDeleted: return "the key was deleted meanwhile";
    case platform::kErrorSharingViolation: return "the registry is busy";
    case platform::kErrorDiskFull: return "the disk is full";
    case platform::kErrorBadDatabase: return "the registry file is damaged";
    default: return "error " + std::to_string(platform::ErrorNumber(error));
  }
}

std::string Utf8(std::u16string_view text) { return platform::ToUtf8(text); }

// Closes a key handle when the scope ends.
class OpenKey {
 public:
  OpenKey(Registry& registry, KeyHandle key) : registry_(registry), key_(key) {}
  // The handle was opened for this scope and nothing else closes it, so closing cannot fail.
  ~OpenKey() {
    if (key_ != platform::kNoKey) static_cast<void>(registry_.CloseKey(key_));
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  KeyHandle Get() const { return key_; }

 private:
  Registry& registry_;
  KeyHandle key_;
};

bool ExportKey(Registry& registry, KeyHandle key, const std::u16string& path, std::string* text,
               std::string* error) {
  RegText::Section section;
  section.path = path;
  for (std::uint32_t index = 0;; ++index) {
    RegText::Value value;
    platform::ValueType type = platform::ValueType::None;
    const ErrorCode result = registry.EnumValue(key, index, &value.name, &type, &value.data);
    if (result == platform::kErrorNoMoreItems) break;
    if (result != platform::kSuccess) {
      *error = "Cannot read the values of " + Utf8(path) + ": " + Describe(result);
      return false;
    }
    value.type = static_cast<std::uint32_t>(type);
    section.values.push_back(std::move(value));
  }
  *text += RegText::FormatSection(section);

  for (std::uint32_t index = 0;; ++index) {
    std::u16string name;
    ErrorCode result = registry.EnumKey(key, index, &name);
    if (result == platform::kErrorNoMoreItems) break;
    KeyHandle child = platform::kNoKey;
    if (result == platform::kSuccess) result = registry.OpenKey(key, name, &child);
    if (result != platform::kSuccess) {
      *error = "Cannot read the subkeys of " + Utf8(path) + ": " + Describe(result);
      return false;
    }
    OpenKey closer(registry, child);
    if (!ExportKey(registry, child, path + u'\\' + name, text, error)) return false;
  }
  return true;
}

// Opens `subkey` below `root` name by name, appending each name as stored to `path`.
ErrorCode OpenStored(Registry& registry, KeyHandle root, std::u16string_view subkey, std::u16string* path,
                     KeyHandle* key) {
  ErrorCode result = registry.OpenKey(root, u"", key);
  std::size_t start = 0;
  while (result == platform::kSuccess && start < subkey.size()) {
    const std::size_t end = std::min(subkey.find(u'\\', start), subkey.size());
    const std::u16string_view wanted = subkey.substr(start, end - start);
    start = end + 1;
    std::u16string name;
    for (std::uint32_t index = 0;; ++index) {
      result = registry.EnumKey(*key, index, &name);
      if (result != platform::kSuccess || platform::EqualsIgnoreCase(name, wanted)) break;
    }
    if (result == platform::kErrorNoMoreItems) result = platform::kErrorFileNotFound;
    const KeyHandle parent = *key;
    *key = platform::kNoKey;
    if (result == platform::kSuccess) result = registry.OpenKey(parent, name, key);
    // `parent` was opened by the step before, so closing it cannot fail.
    static_cast<void>(registry.CloseKey(parent));
    *path += u'\\';
    *path += name;
  }
  return result;
}

bool ValidSubkey(std::u16string_view subkey) {
  if (subkey.empty()) return true;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = subkey.find(u'\\', start);
    if (end == start || start == subkey.size()) return false;
    if (end == std::u16string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

bool RegCommands::SplitRoot(std::u16string_view path, KeyHandle* root, std::u16string* rootName,
                            std::u16string* subkey) {
  const std::size_t slash = path.find(u'\\');
  const std::u16string_view first = path.substr(0, slash);
  for (const Root& candidate : kRoots) {
    if (platform::EqualsIgnoreCase(first, candidate.name) ||
        platform::EqualsIgnoreCase(first, candidate.abbreviation)) {
      *root = candidate.handle;
      *rootName = candidate.name;
      *subkey =
          slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(slash + 1));
      return true;
    }
  }
  return false;
}

bool RegCommands::Export(Registry& registry, std::u16string_view path, std::string* text,
                         std::string* error) {
  *text = std::string(RegText::kHeader) + "\n\n";
  if (path.empty()) {
    for (const Root& root : kRoots)
      if (!ExportKey(registry, root.handle, std::u16string(root.name), text, error)) return false;
    return true;
  }
  // "HKCU\Software\" names the same key as "HKCU\Software".
  if (path.back() == u'\\') path.remove_suffix(1);
  KeyHandle root = platform::kNoKey;
  std::u16string rootName;
  std::u16string subkey;
  if (!SplitRoot(path, &root, &rootName, &subkey)) {
    *error = "Unknown root key in " + Utf8(path) + " (use HKCR, HKCU or HKLM)";
    return false;
  }
  if (!ValidSubkey(subkey)) {
    *error = "Invalid key path " + Utf8(path);
    return false;
  }
  std::u16string stored = rootName;
  KeyHandle key = platform::kNoKey;
  const ErrorCode result = OpenStored(registry, root, subkey, &stored, &key);
  if (result != platform::kSuccess) {
    *error = "Cannot export " + Utf8(path) + ": " + Describe(result);
    return false;
  }
  OpenKey closer(registry, key);
  return ExportKey(registry, key, stored, text, error);
}

bool RegCommands::Import(Registry& registry, std::string_view text, std::string* error) {
  std::vector<RegText::Section> sections;
  if (!RegText::Parse(text, &sections, error)) return false;

  struct Target {
    KeyHandle root;
    std::u16string subkey;
  };
  std::vector<Target> targets;
  for (const RegText::Section& section : sections) {
    Target target;
    std::u16string rootName;
    if (!SplitRoot(section.path, &target.root, &rootName, &target.subkey)) {
      *error = "line " + std::to_string(section.line) + ": unknown root key in " + Utf8(section.path);
      return false;
    }
    if (!ValidSubkey(target.subkey)) {
      *error = "line " + std::to_string(section.line) + ": invalid key path " + Utf8(section.path);
      return false;
    }
    if (section.remove && target.subkey.empty()) {
      *error = "line " + std::to_string(section.line) + ": a root key cannot be deleted";
      return false;
    }
    targets.push_back(std::move(target));
  }

  for (std::size_t i = 0; i < sections.size(); ++i) {
    const RegText::Section& section = sections[i];
    const std::string where = "line " + std::to_string(section.line) + ": ";
    if (section.remove) {
      const ErrorCode result = registry.DeleteKey(targets[i].root, targets[i].subkey);
      if (result != platform::kSuccess && result != platform::kErrorFileNotFound) {
        *error = where + "cannot delete " + Utf8(section.path) + ": " + Describe(result);
        return false;
      }
      continue;
    }
    KeyHandle key = platform::kNoKey;
    const ErrorCode opened = registry.CreateKey(targets[i].root, targets[i].subkey, &key);
    if (opened != platform::kSuccess) {
      *error = where + "cannot create " + Utf8(section.path) + ": " + Describe(opened);
      return false;
    }
    OpenKey closer(registry, key);
    for (const RegText::Value& value : section.values) {
      ErrorCode result;
      if (value.remove) {
        result = registry.DeleteValue(key, value.name);
        if (result == platform::kErrorFileNotFound) result = platform::kSuccess;
      } else {
        result = registry.SetValue(key, value.name, static_cast<platform::ValueType>(value.type),
                                   value.data.data(), static_cast<std::uint32_t>(value.data.size()));
      }
      if (result != platform::kSuccess) {
        const std::string name = value.name.empty() ? "@" : "\"" + Utf8(value.name) + "\"";
        *error = "line " + std::to_string(value.line) + ": cannot " + (value.remove ? "delete " : "write ") +
                 name + ": " + Describe(result);
        return false;
      }
    }
  }
  return true;
}

bool RegCommands::Delete(Registry& registry, std::u16string_view path, std::string* error) {
  if (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  KeyHandle root = platform::kNoKey;
  std::u16string rootName;
  std::u16string subkey;
  if (!SplitRoot(path, &root, &rootName, &subkey)) {
    *error = "Unknown root key in " + Utf8(path) + " (use HKCR, HKCU or HKLM)";
    return false;
  }
  if (subkey.empty()) {
    *error = "A root key cannot be deleted: " + Utf8(rootName);
    return false;
  }
  if (!ValidSubkey(subkey)) {
    *error = "Invalid key path " + Utf8(path);
    return false;
  }
  const ErrorCode result = registry.DeleteKey(root, subkey);
  if (result != platform::kSuccess) {
    *error = "Cannot delete " + Utf8(path) + ": " + Describe(result);
    return false;
  }
  return true;
}

}  // namespace tools
