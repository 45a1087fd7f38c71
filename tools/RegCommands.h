#pragma once

#include <string>
#include <string_view>

#include "platform/storage/Registry.h"

namespace tools {

// The work of ferrolind-reg on an open registry. Key paths start with a root:
// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE (or HKCR, HKCU, HKLM), in any
// case. Each operation returns false with a message for the user in `error`.
class RegCommands {
 public:
  // Splits "HKCU\Software\X" into the root's handle, its full name and "Software\X".
  static bool SplitRoot(std::u16string_view path, platform::KeyHandle* root, std::u16string* rootName,
                        std::u16string* subkey);

  // REGEDIT4 text of the key at `path` and everything below it; of all three roots when
  // `path` is empty. Key names are written as stored, whatever case `path` uses.
  static bool Export(platform::Registry& registry, std::u16string_view path, std::string* text,
                     std::string* error);

  // Applies a REGEDIT4 text as one transaction: when any part fails (a syntax error, an
  // unknown root, a name or value the registry refuses) nothing of it is written.
  static bool Import(platform::Registry& registry, std::string_view text, std::string* error);

  // Deletes the key at `path` with everything below it; roots cannot be deleted.
  static bool Delete(platform::Registry& registry, std::u16string_view path, std::string* error);
};

}  // namespace tools
