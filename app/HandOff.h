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
// The named mutex second starts take turns on: held from writing the hand-off file until
// the running instance has read and deleted it.
inline constexpr std::u16string_view kHandOffTurn = u"FerrolindHandOff";
// A hand-off is one command line: larger counts and files are refused unread.
inline constexpr std::uint32_t kHandOffLimit = 64 * 1024;

// Exit codes of the ways a start can go.
inline constexpr int kExitSecondStart = 0;
inline constexpr int kExitWindowFailed = 1;
inline constexpr int kExitNotReachable = 1;  // the window could not be published for second starts
inline constexpr int kExitMutexFailed = 2;

// A second start: raises the running window and hands it `commandLine` through the
// hand-off file, waiting for its turn and until the running instance has taken the file.
// *report gets one line for the user saying what happened. Returns the exit code.
int HandOffToRunningInstance(const std::filesystem::path& deviceDir, std::u16string_view commandLine,
                             std::string* report);

// The running instance's side: reads `announcedBytes` from the hand-off file. The text
// is returned, and the file deleted, only when exactly that many bytes (more than 0 and
// at most the limit) could be read from a file within the limit; otherwise nothing
// happens and the file, if there is one, stays.
std::optional<std::u16string> ReadHandOff(std::uint32_t announcedBytes);

}  // namespace ferrolind
