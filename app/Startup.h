#pragma once

#include <filesystem>
#include <string_view>

#include "app/StartReport.h"

namespace ferrolind {

// The program's entry: a first start on the device runs the main window until it
// closes; a second start hands `commandLine` to the running instance. Needs the
// device, the desktop and the resource set in place. Returns the exit code; *report
// tells whether this was a second start and has the line to show for it or for a start
// that failed.
int RunFerrolind(const std::filesystem::path& deviceDir, std::u16string_view commandLine,
                 StartReport* report);

}  // namespace ferrolind
