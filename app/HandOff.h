#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ferrolind {

// The program's single-instance name: the named mutex and the main window's class.
inline constexpr std::u16string_view kInstanceIdentifier = u"RmVycm9saW5kS2V5cGFkMQ==";
// Where a second start leaves its argument for the running instance.
inline constexpr std::u16string_view kHandOffFile = u"\\Windows\\FerrolindTemp.dat";

// Exit codes of the two ways a start can go.
inline constexpr int kExitSecondStart = 0;
inline constexpr int kExitWindowFailed = 1;
inline constexpr int kExitMutexFailed = 2;

// A second start: raises the running window and hands it `commandLine` through the
// hand-off file. Returns the process exit code.
int HandOffToRunningInstance(const std::filesystem::path& deviceDir, std::u16string_view commandLine);

// The running instance's side: reads `announcedBytes` from the hand-off file. The text
// is returned, and the file deleted, only when exactly that many bytes (more than 0)
// could be read; otherwise nothing happens and the file stays.
std::optional<std::u16string> ReadHandOff(std::uint32_t announcedBytes);

}  // namespace ferrolind
