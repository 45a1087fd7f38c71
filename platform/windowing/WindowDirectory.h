#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/base/Messages.h"

namespace platform {

class Desktop;

// A top-level window of another process of the same device, found by class name.
struct RemoteWindow {
  std::string address;  // the listening socket's name
};

// Makes this process's top-level windows reachable by class name from other processes
// of the same device, so a second start can find the running window, raise it and post
// it a message. One local socket per device and class name, served by a thread that
// only hands messages to the desktop's queue.
class WindowDirectory {
 public:
  WindowDirectory(Desktop& desktop, std::filesystem::path deviceDir);
  ~WindowDirectory();
  WindowDirectory(const WindowDirectory&) = delete;
  WindowDirectory& operator=(const WindowDirectory&) = delete;

  // Which posted messages from other processes the window takes: their parameters come
  // from outside and must never be taken for pointers.
  using Filter = std::function<bool(std::uint32_t message, WParam wParam, LParam lParam)>;

  // Publishes the window `hwnd` under `className`. False when the name is taken.
  bool Publish(std::u16string_view className, Hwnd hwnd, Filter accept);

  // Looks a window up from any process of the device.
  static std::optional<RemoteWindow> Find(const std::filesystem::path& deviceDir,
                                          std::u16string_view className);
  // Brings the remote window's program to the front.
  static bool SetForeground(const RemoteWindow& window);
  static bool PostMessage(const RemoteWindow& window, std::uint32_t message, WParam wParam, LParam lParam);

 private:
  void Serve();

  Desktop& desktop_;
  std::filesystem::path deviceDir_;
  Hwnd hwnd_ = kNoWindow;
  Filter accept_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace platform
