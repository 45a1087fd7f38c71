#pragma once

#include <filesystem>
#include <string_view>

namespace ferrolind {

// The program's entry: a first start on the device runs the main window until it
// closes; a second start hands `commandLine` to the running instance. Needs the
// device, the desktop and the resource set in place. Returns the exit code.
int RunFerrolind(const std::filesystem::path& deviceDir, std::u16string_view commandLine);

}  // namespace ferrolind
