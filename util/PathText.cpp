#include "util/PathText.h"

#include "platform/base/CaseFold.h"
#include "platform/storage/Device.h"

namespace ferrolind {

std::u16string FileNameOf(std::u16string_view path) {
  const auto slash = path.rfind(u'\\');
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string ParentPathOf(std::u16string_view path) {
  const auto slash = path.rfind(u'\\');
  if (slash == std::u16string_view::npos || slash == 0) return {};
  return std::u16string(path.substr(0, slash));
}

std::u16string ExtensionOf(std::u16string_view path) {
  const auto dot = path.rfind(u'.');
  return std::u16string(dot == std::u16string_view::npos ? path : path.substr(dot + 1));
}

std::u16string JoinPath(std::u16string_view parent, std::u16string_view name) {
  std::u16string path;
  path.reserve(parent.size() + 1 + name.size());
  path.append(parent).append(u"\\").append(name);
  return path;
}

bool EndsWithZip(std::u16string_view path) {
  return path.size() >= 4 && platform::EqualsIgnoreCase(path.substr(path.size() - 4), u".zip");
}

bool PathEquals(std::u16string_view a, std::u16string_view b) { return platform::EqualsIgnoreCase(a, b); }

bool IsPathBelow(std::u16string_view path, std::u16string_view folder, bool orEqual) {
  if (path.size() < folder.size() || path.substr(0, folder.size()) != folder) return false;
  if (path.size() == folder.size()) return orEqual;
  return path[folder.size()] == u'\\';
}

bool IsPathBelowIgnoringCase(std::u16string_view path, std::u16string_view folder, bool orEqual) {
  if (path.size() < folder.size() || !platform::EqualsIgnoreCase(path.substr(0, folder.size()), folder))
    return false;
  if (path.size() == folder.size()) return orEqual;
  return path[folder.size()] == u'\\';
}

bool PathExists(std::u16string_view path) {
  platform::FindData entry;
  return platform::Files().Stat(path, &entry) == platform::kSuccess;
}

}  // namespace ferrolind
