#pragma once

#include <string>
#include <string_view>

namespace ferrolind {

// Paths are absolute, "\" separated, without a drive and without a trailing "\";
// a child path is parent + "\" + name, so an item below the root is "\" + name.

// The text after the last "\"; the whole text when there is none.
std::u16string FileNameOf(std::u16string_view path);
// The text before the last "\"; empty when the last "\" is the first character or absent.
std::u16string ParentPathOf(std::u16string_view path);
// The text after the last "."; the whole text when there is no ".".
std::u16string ExtensionOf(std::u16string_view path);
// parent + "\" + name.
std::u16string JoinPath(std::u16string_view parent, std::u16string_view name);

// True when the last four characters are ".zip", ignoring case.
bool EndsWithZip(std::u16string_view path);
// Whole-text comparison ignoring case.
bool PathEquals(std::u16string_view a, std::u16string_view b);
// True when `path` lies below `folder`: its leading characters equal `folder` exactly
// (case-sensitive) and are followed by "\". With `orEqual`, equal texts count too.
bool IsPathBelow(std::u16string_view path, std::u16string_view folder, bool orEqual = false);
// The same ignoring case, as the device compares its names.
bool IsPathBelowIgnoringCase(std::u16string_view path, std::u16string_view folder, bool orEqual = false);

// True when a directory lookup of exactly `path` finds a file or a folder.
bool PathExists(std::u16string_view path);

}  // namespace ferrolind
