#include <gtest/gtest.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/NamedMutex.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowDirectory.h"
#include "support/ScratchFolder.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(NamedMutex, SecondCreateOfTheSameNameSeesItExisting) {
  testing_support::ScratchFolder device;
  bool existed = true;
  ErrorCode error = kErrorGenFailure;  // anything but success, until the call sets it
  auto first = NamedMutex::Create(device.Path(), u"Instance", &existed, &error);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(error, kSuccess);
  EXPECT_FALSE(existed);
  // The run folder is its owner's alone.
  struct stat st {};
  ASSERT_EQ(::stat((device.Path() / "run").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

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

TEST(NamedMutex, WaitTakesItOnceItsHolderLetsGo) {
  testing_support::ScratchFolder device;
  bool existed = true;
  ErrorCode error = kSuccess;
  auto first = NamedMutex::Create(device.Path(), u"Turn", &existed, &error);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Wait(0ms));  // the creator holds it already

  auto second = NamedMutex::Create(device.Path(), u"Turn", &existed, &error);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(existed);
  EXPECT_FALSE(second->Wait(50ms));
  first.reset();
  EXPECT_TRUE(second->Wait(10s));
  // Now the second holds it, and a third must wait.
  auto third = NamedMutex::Create(device.Path(), u"Turn", &existed, &error);
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(existed);
}

class CommandLog : public Window {
 public:
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    if (message == WM_COMMAND) commands.push_back({LoWord(wParam), lParam});
    return DefaultProc(message, wParam, lParam);
  }
  std::vector<std::pair<std::uint32_t, LParam>> commands;
};

bool TakeReadHandOff(std::uint32_t message, WParam wParam, LParam) {
  return message == WM_COMMAND && LoWord(wParam) == 40039;
}

// Handles the desktop's messages until the window has seen `count` commands; a bounded
// wait, so a message that never comes fails the test instead of hanging it.
void PumpUntilCommands(Desktop& desktop, const CommandLog& window, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (window.commands.size() < count && std::chrono::steady_clock::now() < deadline) {
    desktop.PumpUntilIdle();
    std::this_thread::sleep_for(10ms);
  }
}

sockaddr_un AddressOf(const std::filesystem::path& file) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, file.c_str(), sizeof addr.sun_path - 1);
  return addr;
}

TEST(WindowDirectory, AnotherProcessFindsThePublishedWindowAndPostsToIt) {
  struct Case {
    const char* name;
    std::string subfolder;
  } cases[] = {
      {"short device path", ""},
      {"device path too long for a socket address", std::string(120, 'd')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::ScratchFolder scratch;
    const std::filesystem::path device = scratch.Path() / c.subfolder;
    std::filesystem::create_directories(device);
    Desktop desktop;
    CommandLog window;
    ASSERT_TRUE(window.Create(kNoWindow, u"Klass", u"", WS_VISIBLE, kWorkArea, 0));
    WindowDirectory directory(desktop, device);
    std::string error;
    ASSERT_TRUE(directory.Publish(u"Klass", window.Handle(), TakeReadHandOff, &error)) << error;

    EXPECT_FALSE(WindowDirectory::Find(device, u"Other").has_value());
    testing_support::ScratchFolder otherDevice;
    EXPECT_FALSE(WindowDirectory::Find(otherDevice.Path(), u"Klass").has_value());

    const pid_t child = fork();
    if (child == 0) {
      auto found = WindowDirectory::Find(device, u"Klass");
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
}

// Another user's process neither reaches the socket file nor, where it can reach it,
// gets its request taken: the listener checks who is connecting.
TEST(WindowDirectory, OtherUsersCannotPostToThePublishedWindow) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  testing_support::ScratchFolder device;
  // Only the run folder's own permissions are to keep other users out.
  std::filesystem::permissions(device.Path(),
                               std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                   std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                   std::filesystem::perms::others_exec);
  Desktop desktop;
  CommandLog window;
  ASSERT_TRUE(window.Create(kNoWindow, u"Klass", u"", WS_VISIBLE, kWorkArea, 0));
  WindowDirectory directory(desktop, device.Path());
  std::string error;
  ASSERT_TRUE(directory.Publish(u"Klass", window.Handle(), TakeReadHandOff, &error)) << error;

  const std::filesystem::path file = device.Path() / "run" / "Klass.sock";
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  struct Case {
    const char* name;
    bool keepsRootFileAccess;  // reaches the file as root, connects as the other user
    bool connects;
  } cases[] = {
      {"another user", false, false},
      {"another user who can reach the socket file", true, true},
  };
  const sockaddr_un addr = AddressOf(file);
  const char request[] = "post 273 40039 7\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The child makes only system calls: the directory's thread runs in the parent.
    const pid_t child = fork();
    if (child == 0) {
      const uid_t nobody = 65534;
      if (::setresuid(nobody, nobody, 0) != 0) _exit(3);
      if (c.keepsRootFileAccess) ::setfsuid(0);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) _exit(0);
      [[maybe_unused]] const auto sent = ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
      ::close(fd);
      _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.connects ? 1 : 0);
  }
  // The user's own post comes after the others' and is the only one taken.
  const auto found = WindowDirectory::Find(device.Path(), u"Klass");
  ASSERT_TRUE(found.has_value());
  ASSERT_TRUE(WindowDirectory::PostMessage(*found, WM_COMMAND, 40039, 22));
  PumpUntilCommands(desktop, window, 1);
  desktop.PumpUntilIdle();
  EXPECT_EQ(window.commands, (std::vector<std::pair<std::uint32_t, LParam>>{{40039, 22}}));
}

// A peer that keeps its connection busy with a byte now and then must not hold up the
// next start's request.
TEST(WindowDirectory, APeerThatSendsSlowlyHoldsUpNoOne) {
  testing_support::ScratchFolder device;
  Desktop desktop;
  CommandLog window;
  ASSERT_TRUE(window.Create(kNoWindow, u"Klass", u"", WS_VISIBLE, kWorkArea, 0));
  WindowDirectory directory(desktop, device.Path());
  std::string error;
  ASSERT_TRUE(directory.Publish(u"Klass", window.Handle(), TakeReadHandOff, &error)) << error;

  const sockaddr_un addr = AddressOf(device.Path() / "run" / "Klass.sock");
  const int slow = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::connect(slow, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    while (!stop) {
      [[maybe_unused]] const auto sent = ::send(slow, "x", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(100ms);
    }
  });

  const auto found = WindowDirectory::Find(device.Path(), u"Klass");
  const bool posted = found && WindowDirectory::PostMessage(*found, WM_COMMAND, 40039, 5);
  if (posted) PumpUntilCommands(desktop, window, 1);
  stop = true;
  trickle.join();
  ::close(slow);
  EXPECT_TRUE(posted);
  EXPECT_EQ(window.commands, (std::vector<std::pair<std::uint32_t, LParam>>{{40039, 5}}));
}

// A listener that takes no connections (its backlog full) makes a client give up
// instead of waiting for ever.
TEST(WindowDirectory, AClientGivesUpOnAListenerThatTakesNoConnections) {
  testing_support::ScratchFolder device;
  const std::filesystem::path file = device.Path() / "run" / "Klass.sock";
  std::filesystem::create_directory(file.parent_path());
  const sockaddr_un addr = AddressOf(file);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  std::vector<int> waiting;
  for (;;) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
      ASSERT_EQ(errno, EAGAIN);
      ::close(fd);
      break;
    }
    waiting.push_back(fd);
  }
  ASSERT_FALSE(waiting.empty());

  // The client runs in a child so that a client that hangs can be ended.
  const pid_t child = fork();
  if (child == 0) {
    const bool found = WindowDirectory::Find(device.Path(), u"Klass").has_value();
    const bool posted = WindowDirectory::PostMessage(RemoteWindow{file}, WM_COMMAND, 40039, 5);
    _exit(!found && !posted ? 0 : 1);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the client still waits for the listener";
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : waiting) ::close(fd);
  ::close(listener);
}

}  // namespace
}  // namespace platform
