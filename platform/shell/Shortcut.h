#pragma once

#include <string>
#include <string_view>

namespace platform {

// Shortcut files of the phone's shell. A shortcut holds one line of 8-bit text:
//
//   NN#TARGET
//
// where TARGET is the command the shortcut runs (callers enclose a path in double
// quotation marks, so `"\My Documents\a.txt"`) and NN is TARGET's length in decimal,
// counted in characters as the phone counts wide text (UTF-16 code units). TARGET is
// written as UTF-8, so plain ASCII files read the same on the phone and here; there is
// no line end and no byte-order mark.

// Writes a new shortcut at `path`. Fails (false) when `path` exists already, as the
// phone's shell does, and when the text cannot be written; a failed write leaves no
// file behind. Goes through the current device's file system.
bool CreateShortcut(std::u16string_view path, std::u16string_view target);

// Reads a shortcut back: TARGET as written, quotation marks included. False when the
// file cannot be read, is larger than a shortcut can be, or is not in the format above
// (no count, no "#", a count that does not match, text that is not UTF-8).
bool ReadShortcut(std::u16string_view path, std::u16string* target);

// The file's bytes for `target`; the same text CreateShortcut writes.
std::string ShortcutText(std::u16string_view target);
// Parses a shortcut file's bytes; see ReadShortcut.
bool ParseShortcutText(std::string_view bytes, std::u16string* target);

}  // namespace platform
