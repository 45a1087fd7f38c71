// Second starts of the built program against a running instance that the test plays:
// it holds the instance's mutex, publishes its window and decides when the hand-off
// file is read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/HandOff.h"
#include "platform/base/Messages.h"
#include "platform/storage/NamedMutex.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowDirectory.h"
#include "resources/CommandIds.h"
#include "support/HostFiles.h"
#include "support/ScratchFolder.h"
#include "support/TempDevice.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Notified : public platform::Window {
 public:
  platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                               platform::LParam lParam) override {
    if (message == platform::WM_COMMAND && platform::LoWord(wParam) == ferrolind::kCmdReadHandOff)
      counts.push_back(static_cast<std::uint32_t>(lParam));
    return DefaultProc(message, wParam, lParam);
  }
  std::vector<std::uint32_t> counts;
};

// Starts the program on `device` with `argument` and an empty key script; its standard
// error goes to `err`.
pid_t StartProgram(const std::filesystem::path& device, const std::string& argument,
                   const std::filesystem::path& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> args{FERROLIND_PROGRAM, "--device", device.string(), "--ui", "script",
                                "--script",        "-",        argument};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, FERROLIND_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status of `pid` if it ends within `bound`.
std::optional<int> ExitWithin(pid_t pid, Clock::duration bound) {
  const auto deadline = Clock::now() + bound;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Handles the desktop's messages until `done` holds, at most 20 s.
void PumpUntil(platform::Desktop& desktop, const std::function<bool()>& done) {
  const auto deadline = Clock::now() + 20s;
  while (!done() && Clock::now() < deadline) {
    desktop.PumpUntilIdle();
    std::this_thread::sleep_for(10ms);
  }
}

// While the running instance has not yet read the first start's file, a second start
// must wait for its turn instead of writing over it; then it hands over its own.
TEST(SecondStart, SecondStartsTakeTurnsOnTheHandOffFile) {
  testing_support::TempDevice device;
  device.MakeFolder("Windows");
  bool running = true;
  platform::ErrorCode error = platform::kSuccess;
  const auto mutex =
      platform::NamedMutex::Create(device.Dir(), ferrolind::kInstanceIdentifier, &running, &error);
  ASSERT_TRUE(mutex && !running);
  platform::Desktop desktop;
  Notified window;
  ASSERT_TRUE(window.Create(platform::kNoWindow, ferrolind::kInstanceIdentifier, u"Ferrolind",
                            platform::WS_VISIBLE, platform::kWorkArea, 0));
  platform::WindowDirectory directory(desktop, device.Dir());
  std::string publishError;
  ASSERT_TRUE(directory.Publish(
      ferrolind::kInstanceIdentifier, window.Handle(),
      [](std::uint32_t, platform::WParam, platform::LParam) { return true; }, &publishError))
      << publishError;

  testing_support::ScratchFolder io;
  const std::string firstArgument = "\\a.zip";
  const std::string secondArgument = "\\My Documents\\a much longer name.zip";
  const pid_t first = StartProgram(device.Dir(), firstArgument, io.Path() / "first.err");
  ASSERT_GT(first, 0);
  PumpUntil(desktop, [&] { return !window.counts.empty(); });
  ASSERT_EQ(window.counts.size(), 1u);

  const pid_t second = StartProgram(device.Dir(), secondArgument, io.Path() / "second.err");
  ASSERT_GT(second, 0);
  // Time for the second start to write over the file if it did not wait for its turn.
  std::optional<int> secondStatus = ExitWithin(second, 1500ms);
  EXPECT_EQ(ferrolind::ReadHandOff(window.counts[0]), u"\\a.zip");
  PumpUntil(desktop, [&] { return window.counts.size() >= 2; });
  ASSERT_EQ(window.counts.size(), 2u);
  EXPECT_EQ(ferrolind::ReadHandOff(window.counts[1]), u"\\My Documents\\a much longer name.zip");

  const std::optional<int> firstStatus = ExitWithin(first, 30s);
  if (!secondStatus) secondStatus = ExitWithin(second, 30s);
  const std::string handedOver =
      "ferrolind: another instance runs on this device; the argument was handed to it\n";
  EXPECT_EQ(firstStatus, 5);
  EXPECT_EQ(testing_support::ReadHostFile(io.Path() / "first.err"), handedOver);
  EXPECT_EQ(secondStatus, 5);
  EXPECT_EQ(testing_support::ReadHostFile(io.Path() / "second.err"), handedOver);
  EXPECT_FALSE(device.Exists("Windows/FerrolindTemp.dat"));
  for (pid_t pid : {first, second})
    if (kill(pid, 0) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
}

}  // namespace
