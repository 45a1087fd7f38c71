#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/base/Messages.h"

namespace platform {

class Desktop;

// A top-level window of another process of the same device, found by class name.
struct RemoteWindow {
  std::filesystem::path socketFile;  // where its program listens
};

// Makes this process's top-level windows reachable by class name from other processes
// of the same device and user, so a second start can find the running window, raise it
// and post it a message. One local socket file per device and class name, in the
// device's run folder ("DIR/run/CLASS.sock", the folder its owner's alone), served by a
// thread that only hands messages to the desktop's queue. Both ends check that the
// other is a process of the same user.
class WindowDirectory {
 public:
  WindowDirectory(Desktop& desktop, std::filesystem::path deviceDir);
  ~WindowDirectory();
  WindowDirectory(const WindowDirectory&) = delete;
  WindowDirectory& operator=(const WindowDirectory&) = delete;

  // Which posted messages from other processes the window takes: their parameters come
  // from outside and must never be taken for pointers.
  using Filter = std::function<bool(std::uint32_t message, WParam wParam, LParam lParam)>;

  // Publishes the window `hwnd` under `className`. False, with *error saying why, when
  // the name is taken by a live listener or the socket cannot be made.
  bool Publish(std::u16string_view className, Hwnd hwnd, Filter accept, std::string* error);

  // Looks a window up from any process of the device.
  static std::optional<RemoteWindow> Find(const std::filesystem::path& deviceDir,
                                          std::u16string_view className);
  // Brings the remote window's program to the front.
  static bool SetForeground(const RemoteWindow& window);
  static bool PostMessage(const RemoteWindow& window, std::uint32_t message, WParam wParam, LParam lParam);

 private:
  void Serve();
  void Deliver(const std::string& request);

  Desktop& desktop_;
  std::filesystem::path deviceDir_;
  std::filesystem::path socketFile_;
  Hwnd hwnd_ = kNoWindow;
  Filter accept_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace platform
