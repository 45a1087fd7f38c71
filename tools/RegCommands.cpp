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

// Appends the section of `key`, with all its values, to `text`.
bool ExportValues(Registry& registry, KeyHandle key, const std::u16string& path, std::string* text,
                  std::string* error) {
  RegText::Section section;
  section.path = path;
  for (std::uint32_t index = 0;; ++index) {
    RegText::Value value;
    platform::ValueType type = platform::ValueType::None;
    const ErrorCode result =
        registry.EnumValue(key, index, &value.name, &type, &value.data, platform::kMaxValueNameLength);
    if (result == platform::kErrorNoMoreItems) break;
    if (result != platform::kSuccess) {
      *error = "Cannot read the values of " + Utf8(path) + ": " + Describe(result);
      return false;
    }
    value.type = static_cast<std::uint32_t>(type);
    section.values.push_back(std::move(value));
  }
  *text += RegText::FormatSection(section);
  return true;
}

// Appends the sections of `top` (named `topPath`) and of every key below it, each key
// before its subkeys and those in creation order. The walk keeps its own stack, so a file
// holding keys nested deeper than any bound is exported too.
bool ExportTree(Registry& registry, KeyHandle top, const std::u16string& topPath, std::string* text,
                std::string* error) {
  struct Level {
    KeyHandle key;
    std::size_t pathLength;
    std::uint32_t nextSubkey;
  };
  std::vector<Level> stack{{top, topPath.size(), 0}};
  std::u16string path = topPath;
  bool done = ExportValues(registry, top, path, text, error);
  while (done && !stack.empty()) {
    Level& level = stack.back();
    path.resize(level.pathLength);
    std::u16string name;
    ErrorCode result = registry.EnumKey(level.key, level.nextSubkey++, &name);
    if (result == platform::kErrorNoMoreItems) {
      // Every level but the first was opened here.
      if (stack.size() > 1) static_cast<void>(registry.CloseKey(level.key));
      stack.pop_back();
      continue;
    }
    KeyHandle child = platform::kNoKey;
    if (result == platform::kSuccess) result = registry.OpenKey(level.key, name, &child);
    if (result != platform::kSuccess) {
      *error = "Cannot read the subkeys of " + Utf8(path) + ": " + Describe(result);
      done = false;
      break;
    }
    path += u'\\';
    path += name;
    stack.push_back({child, path.size(), 0});
    done = ExportValues(registry, child, path, text, error);
  }
  // The handles were opened here, so closing them cannot fail.
  for (std::size_t i = 1; i < stack.size(); ++i) static_cast<void>(registry.CloseKey(stack[i].key));
  return done;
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

// What keeps an import from creating `subkey` (a valid path), or "" when nothing does.
std::string CreationProblem(std::u16string_view subkey) {
  std::size_t depth = 0;
  for (std::size_t start = 0; start < subkey.size(); ++depth) {
    const std::size_t end = std::min(subkey.find(u'\\', start), subkey.size());
    if (end - start > platform::kMaxKeyNameLength)
      return "a key name is longer than " + std::to_string(platform::kMaxKeyNameLength) + " characters";
    start = end + 1;
  }
  if (depth > platform::kMaxKeyDepth)
    return "the key lies more than " + std::to_string(platform::kMaxKeyDepth) + " levels below its root";
  return "";
}

// Where an imported section goes.
struct Target {
  KeyHandle root;
  std::u16string subkey;
};

// Applies checked sections in order. On a failure `error` names its line, and the result
// is the registry's code.
ErrorCode ApplySections(Registry& registry, const std::vector<RegText::Section>& sections,
                        const std::vector<Target>& targets, std::string* error) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const RegText::Section& section = sections[i];
    const std::string where = "line " + std::to_string(section.line) + ": ";
    if (section.remove) {
      const ErrorCode result = registry.DeleteKey(targets[i].root, targets[i].subkey);
      if (result != platform::kSuccess && result != platform::kErrorFileNotFound) {
        *error = where + "cannot delete " + Utf8(section.path) + ": " + Describe(result);
        return result;
      }
      continue;
    }
    KeyHandle key = platform::kNoKey;
    const ErrorCode opened = registry.CreateKey(targets[i].root, targets[i].subkey, &key);
    if (opened != platform::kSuccess) {
      *error = where + "cannot create " + Utf8(section.path) + ": " + Describe(opened);
      return opened;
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
        return result;
      }
    }
  }
  return platform::kSuccess;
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
      if (!ExportTree(registry, root.handle, std::u16string(root.name), text, error)) return false;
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
  return ExportTree(registry, key, stored, text, error);
}

bool RegCommands::Import(Registry& registry, std::string_view text, std::string* error) {
  std::vector<RegText::Section> sections;
  if (!RegText::Parse(text, &sections, error)) return false;

  // Everything that can be found in the text is checked before anything is written.
  std::vector<Target> targets;
  for (const RegText::Section& section : sections) {
    const std::string where = "line " + std::to_string(section.line) + ": ";
    Target target;
    std::u16string rootName;
    if (!SplitRoot(section.path, &target.root, &rootName, &target.subkey)) {
      *error = where + "unknown root key in " + Utf8(section.path);
      return false;
    }
    // "[HKCU\]" ends in an empty key name as much as "[HKCU\A\]" does.
    if (section.path.back() == u'\\' || !ValidSubkey(target.subkey)) {
      *error = where + "invalid key path " + Utf8(section.path);
      return false;
    }
    if (section.remove && target.subkey.empty()) {
      *error = where + "a root key cannot be deleted";
      return false;
    }
    const std::string problem = section.remove ? std::string() : CreationProblem(target.subkey);
    if (!problem.empty()) {
      *error = where + problem;
      return false;
    }
    for (const RegText::Value& value : section.values) {
      if (value.name.size() > platform::kMaxValueNameLength) {
        *error = "line " + std::to_string(value.line) + ": the value name is longer than " +
                 std::to_string(platform::kMaxValueNameLength) + " characters";
        return false;
      }
    }
    targets.push_back(std::move(target));
  }

  // What the registry refuses only shows while applying; one transaction undoes it all then.
  error->clear();
  const ErrorCode applied =
      registry.RunAtomically([&] { return ApplySections(registry, sections, targets, error); });
  if (applied == platform::kSuccess) return true;
  // A failure of the commit itself has no line.
  if (error->empty()) *error = "cannot save the import: " + Describe(applied);
  return false;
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
