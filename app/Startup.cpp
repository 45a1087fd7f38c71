#include "app/Startup.h"

#include <string>

#include "app/HandOff.h"
#include "app/MainFrame.h"
#include "platform/storage/NamedMutex.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/WindowDirectory.h"
#include "resources/CommandIds.h"

namespace ferrolind {

int RunFerrolind(const std::filesystem::path& deviceDir, std::u16string_view commandLine,
                 StartReport* report) {
  bool running = false;
  platform::ErrorCode error = platform::kSuccess;
  const auto mutex = platform::NamedMutex::Create(deviceDir, kInstanceIdentifier, &running, &error);
  if (!mutex) {
    report->message = "the single-instance lock in " + (deviceDir / "run").string() +
                      " cannot be made (error " + std::to_string(platform::ErrorNumber(error)) + ")";
    return kExitMutexFailed;
  }
  if (running) {
    report->secondStart = true;
    return HandOffToRunningInstance(deviceDir, commandLine, &report->message);
  }

  platform::Desktop& desktop = platform::Screen();
  int exitCode = kExitWindowFailed;
  {
    MainFrame frame;
    if (!frame.CreateMainWindow()) {
      report->message = "the main window cannot be created";
      return kExitWindowFailed;
    }

    // Only the hand-off notification is taken from other processes; its parameter is a
    // byte count, never a pointer. An instance that later starts cannot reach would let
    // them hand their arguments to nobody, or to whoever took its name.
    platform::WindowDirectory directory(desktop, deviceDir);
    std::string publishError;
    if (!directory.Publish(
            kInstanceIdentifier, frame.Handle(),
            [](std::uint32_t message, platform::WParam wParam, platform::LParam) {
              return message == platform::WM_COMMAND && platform::LoWord(wParam) == kCmdReadHandOff;
            },
            &publishError)) {
      report->message = "later starts cannot reach this instance: " + publishError;
      return kExitNotReachable;
    }

    if (!commandLine.empty()) {
      const std::u16string argument(commandLine);
      desktop.SendMessage(frame.Handle(), platform::WM_COMMAND, kCmdOpenArgument,
                          reinterpret_cast<platform::LParam>(argument.c_str()));
    }
    exitCode = desktop.RunMessageLoop();
  }  // the main window object goes here and writes the settings
  return exitCode;
}

}  // namespace ferrolind
