#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/storage/NamedMutex.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowDirectory.h"
#include "support/ScratchFolder.h"

namespace platform {
namespace {

TEST(NamedMutex, SecondCreateOfTheSameNameSeesItExisting) {
  testing_support::ScratchFolder device;
  bool existed = true;
  ErrorCode error = kErrorGenFailure;  // anything but success, until the call sets it
  auto first = NamedMutex::Create(device.Path(), u"Instance", &existed, &error);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(error, kSuccess);
  EXPECT_FALSE(existed);

  // Another process of the same device finds it taken.
  const pid_t child = fork();
  if (child == 0) {
    bool childExisted = false;
    ErrorCode childError = kSuccess;
    auto second = NamedMutex::Create(device.Path(), u"Instance", &childExisted, &childError);
    _exit(second && childExisted ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // Another name, or another device, is free.
  testing_support::ScratchFolder other;
  EXPECT_NE(NamedMutex::Create(device.Path(), u"Other", &existed, &error), nullptr);
  EXPECT_FALSE(existed);
  EXPECT_NE(NamedMutex::Create(other.Path(), u"Instance", &existed, &error), nullptr);
  EXPECT_FALSE(existed);

  // Released with its holder.
  first.reset();
  EXPECT_NE(NamedMutex::Create(device.Path(), u"Instance", &existed, &error), nullptr);
  EXPECT_FALSE(existed);
}

class CommandLog : public Window {
 public:
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    if (message == WM_COMMAND) commands.push_back({LoWord(wParam), lParam});
    return DefaultProc(message, wParam, lParam);
  }
  std::vector<std::pair<std::uint32_t, LParam>> commands;
};

TEST(WindowDirectory, AnotherProcessFindsThePublishedWindowAndPostsToIt) {
  testing_support::ScratchFolder device;
  Desktop desktop;
  CommandLog window;
  ASSERT_TRUE(window.Create(kNoWindow, u"Klass", u"", WS_VISIBLE, kWorkArea, 0));
  WindowDirectory directory(desktop, device.Path());
  ASSERT_TRUE(directory.Publish(u"Klass", window.Handle(), [](std::uint32_t message, WParam wParam, LParam) {
    return message == WM_COMMAND && LoWord(wParam) == 40039;
  }));

  EXPECT_FALSE(WindowDirectory::Find(device.Path(), u"Other").has_value());
  testing_support::ScratchFolder otherDevice;
  EXPECT_FALSE(WindowDirectory::Find(otherDevice.Path(), u"Klass").has_value());

  const pid_t child = fork();
  if (child == 0) {
    auto found = WindowDirectory::Find(device.Path(), u"Klass");
    bool ok = found && WindowDirectory::SetForeground(*found) &&
              WindowDirectory::PostMessage(*found, WM_COMMAND, 40038, 1) &&  // filtered out
              WindowDirectory::PostMessage(*found, WM_COMMAND, 40039, 22);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  desktop.RunModalLoop([&] { return !window.commands.empty(); });
  EXPECT_EQ(window.commands, (std::vector<std::pair<std::uint32_t, LParam>>{{40039, 22}}));
  EXPECT_EQ(desktop.ActiveWindow(), window.Handle());
}

}  // namespace
}  // namespace platform
