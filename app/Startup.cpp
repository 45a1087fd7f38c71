#include "app/Startup.h"

#include <string>

#include "app/HandOff.h"
#include "app/MainFrame.h"
#include "platform/storage/NamedMutex.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/WindowDirectory.h"
#include "resources/CommandIds.h"

namespace ferrolind {

int RunFerrolind(const std::filesystem::path& deviceDir, std::u16string_view commandLine) {
  bool running = false;
  platform::ErrorCode error = platform::kSuccess;
  const auto mutex = platform::NamedMutex::Create(deviceDir, kInstanceIdentifier, &running, &error);
  if (!mutex) return kExitMutexFailed;
  if (running) return HandOffToRunningInstance(deviceDir, commandLine);

  platform::Desktop& desktop = platform::Screen();
  int exitCode = kExitWindowFailed;
  {
    MainFrame frame;
    if (!frame.CreateMainWindow()) return kExitWindowFailed;

    // Only the hand-off notification is taken from other processes; its parameter is a
    // byte count, never a pointer.
    platform::WindowDirectory directory(desktop, deviceDir);
    directory.Publish(kInstanceIdentifier, frame.Handle(),
                      [](std::uint32_t message, platform::WParam wParam, platform::LParam) {
                        return message == platform::WM_COMMAND && platform::LoWord(wParam) == kCmdReadHandOff;
                      });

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
