#include "platform/windowing/WindowDirectory.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/base/Utf.h"
#include "platform/windowing/Desktop.h"

namespace platform {

namespace {

// Abstract socket names: no file to clean up after a crash, no path length limit for
// the device folder. The name carries a hash of the device folder and the class name.
std::string AddressOf(const std::filesystem::path& deviceDir, std::u16string_view className) {
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(deviceDir, ec);
  if (ec) canonical = deviceDir;
  const std::size_t hash = std::hash<std::string>{}(canonical.string());
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%016zx", hash);
  return "ferrolind-device-" + std::string(buffer) + "-" + ToUtf8(className);
}

sockaddr_un SocketAddress(const std::string& address, socklen_t* length) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::size_t n = std::min(address.size(), sizeof addr.sun_path - 1);
  std::memcpy(addr.sun_path + 1, address.data(), n);  // leading NUL: abstract namespace
  *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  return addr;
}

int Connect(const std::string& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  socklen_t length = 0;
  const sockaddr_un addr = SocketAddress(address, &length);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendLine(const RemoteWindow& window, const std::string& line) {
  const int fd = Connect(window.address);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::send(fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return done == line.size();
}

}  // namespace

WindowDirectory::WindowDirectory(Desktop& desktop, std::filesystem::path deviceDir)
    : desktop_(desktop), deviceDir_(std::move(deviceDir)) {}

WindowDirectory::~WindowDirectory() {
  if (thread_.joinable()) {
    const char stop = 'x';
    [[maybe_unused]] const auto written = ::write(stopPipe_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
    if (fd >= 0) ::close(fd);
}

bool WindowDirectory::Publish(std::u16string_view className, Hwnd hwnd, Filter accept) {
  if (listener_ >= 0) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  socklen_t length = 0;
  const sockaddr_un addr = SocketAddress(AddressOf(deviceDir_, className), &length);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0 || ::listen(fd, 4) != 0 ||
      ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    ::close(fd);
    return false;
  }
  listener_ = fd;
  hwnd_ = hwnd;
  accept_ = std::move(accept);
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void WindowDirectory::Serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // One short request per connection; a peer that sends nothing is dropped after a
    // second so it cannot block the next start.
    std::string request;
    char buffer[128];
    pollfd in{client, POLLIN, 0};
    while (request.size() < 256 && ::poll(&in, 1, 1000) > 0) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
      if (request.find('\n') != std::string::npos) break;
    }
    ::close(client);
    unsigned long message = 0, wParam = 0;
    long lParam = 0;
    if (request.rfind("raise\n", 0) == 0) {
      desktop_.PostMessage(hwnd_, WM_PLATFORM_RAISE);
    } else if (std::sscanf(request.c_str(), "post %lu %lu %ld\n", &message, &wParam, &lParam) == 3 &&
               accept_ && accept_(static_cast<std::uint32_t>(message), wParam, lParam)) {
      desktop_.PostMessage(hwnd_, static_cast<std::uint32_t>(message), wParam, lParam);
    }
  }
}

std::optional<RemoteWindow> WindowDirectory::Find(const std::filesystem::path& deviceDir,
                                                  std::u16string_view className) {
  RemoteWindow window{AddressOf(deviceDir, className)};
  const int fd = Connect(window.address);
  if (fd < 0) return std::nullopt;
  ::close(fd);
  return window;
}

bool WindowDirectory::SetForeground(const RemoteWindow& window) { return SendLine(window, "raise\n"); }

bool WindowDirectory::PostMessage(const RemoteWindow& window, std::uint32_t message, WParam wParam,
                                  LParam lParam) {
  char line[96];
  std::snprintf(line, sizeof line, "post %lu %lu %ld\n", static_cast<unsigned long>(message),
                static_cast<unsigned long>(wParam), static_cast<long>(lParam));
  return SendLine(window, line);
}

}  // namespace platform
