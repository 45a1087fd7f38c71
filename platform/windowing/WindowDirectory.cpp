#include "platform/windowing/WindowDirectory.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/windowing/Desktop.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A request is one short line, and a peer has this long to send it: no peer can hold up
// the others or the next start.
constexpr std::size_t kRequestLimit = 256;
constexpr auto kRequestTime = std::chrono::seconds(1);
// Connections served at once; more are closed at once until some end.
constexpr std::size_t kClientLimit = 32;
// How long a client waits for the listener to take its connection and its data.
constexpr timeval kClientTimeout{2, 0};

std::filesystem::path SocketFileOf(const std::filesystem::path& deviceDir, std::u16string_view className) {
  return deviceDir / "run" / (ToUtf8(className) + ".sock");
}

std::string Describe(const std::filesystem::path& file, int error) {
  return file.string() + ": " + std::generic_category().message(error);
}

// Runs a socket call that takes the address of `file`. A path too long for a socket
// address is reached through a descriptor of its folder instead.
template <typename Call>
int WithAddress(const std::filesystem::path& file, Call call) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = file.string();
  int dir = -1;
  if (path.size() >= sizeof addr.sun_path) {
    dir = ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    path = "/proc/self/fd/" + std::to_string(dir) + "/" + file.filename().string();
  }
  int result = -1;
  if (path.size() < sizeof addr.sun_path) {
    std::memcpy(addr.sun_path, path.data(), path.size());
    result = call(reinterpret_cast<const sockaddr*>(&addr),
                  static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1));
  } else {
    errno = ENAMETOOLONG;
  }
  const int saved = errno;
  if (dir >= 0) ::close(dir);
  errno = saved;
  return result;
}

bool SameUser(int fd) {
  ucred cred{};
  socklen_t length = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::geteuid();
}

// Connects to the listener at `file`. -1 with *error set when nobody listens there, the
// listener does not take the connection in time, or it is another user's (EPERM).
int Connect(const std::filesystem::path& file, int* error) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = errno;
    return -1;
  }
  // On a local socket the send timeout also bounds a connect to a full backlog.
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kClientTimeout, sizeof kClientTimeout);
  if (WithAddress(
          file, [fd](const sockaddr* addr, socklen_t length) { return ::connect(fd, addr, length); }) != 0) {
    *error = errno;
    ::close(fd);
    return -1;
  }
  if (!SameUser(fd)) {
    *error = EPERM;
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendLine(const RemoteWindow& window, const std::string& line) {
  int error = 0;
  const int fd = Connect(window.socketFile, &error);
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

// The run folder must be a folder of this user that nobody else can enter.
bool MakePrivateFolder(const std::filesystem::path& dir, std::string* error) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = Describe(dir, errno);
    return false;
  }
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) {
    *error = Describe(dir, errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    *error = dir.string() + ": not a folder of this user";
    return false;
  }
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
    *error = Describe(dir, errno);
    return false;
  }
  return true;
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
  if (listener_ >= 0) ::unlink(socketFile_.c_str());
  for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
    if (fd >= 0) ::close(fd);
}

bool WindowDirectory::Publish(std::u16string_view className, Hwnd hwnd, Filter accept, std::string* error) {
  if (listener_ >= 0) {
    *error = "a window is published already";
    return false;
  }
  const std::filesystem::path file = SocketFileOf(deviceDir_, className);
  if (!MakePrivateFolder(file.parent_path(), error)) return false;
  int probeError = 0;
  const int probe = Connect(file, &probeError);
  if (probe >= 0 || probeError == EAGAIN || probeError == EPERM) {
    if (probe >= 0) ::close(probe);
    *error = file.string() + ": another program listens there";
    return false;
  }
  if (probeError != ENOENT && probeError != ECONNREFUSED) {
    *error = Describe(file, probeError);
    return false;
  }
  // Nobody listens: a socket file left by a program that ended without removing it goes.
  ::unlink(file.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    *error = Describe(file, errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (WithAddress(file, [fd](const sockaddr* addr, socklen_t length) { return ::bind(fd, addr, length); }) !=
      0) {
    *error = Describe(file, errno);
    ::close(fd);
    return false;
  }
  if (::chmod(file.c_str(), 0600) != 0 || ::listen(fd, static_cast<int>(kClientLimit)) != 0) {
    *error = Describe(file, errno);
    ::unlink(file.c_str());
    ::close(fd);
    return false;
  }
  socketFile_ = file;
  listener_ = fd;
  hwnd_ = hwnd;
  accept_ = std::move(accept);
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void WindowDirectory::Serve() {
  struct Client {
    int fd;
    Clock::time_point deadline;
    std::string request;
  };
  std::vector<Client> clients;
  std::vector<pollfd> fds;
  for (;;) {
    fds.assign({{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}});
    int timeout = -1;
    const auto now = Clock::now();
    for (const Client& client : clients) {
      fds.push_back({client.fd, POLLIN, 0});
      const auto left =
          std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(client.deadline - now).count());
      if (timeout < 0 || left < timeout) timeout = static_cast<int>(left);
    }
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
    if (fds[0].revents) break;

    const auto then = Clock::now();
    for (std::size_t i = 0; i < clients.size(); ++i) {
      Client& client = clients[i];
      bool finished = false;
      if (fds[i + 2].revents) {
        char buffer[128];
        const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
          client.request.append(buffer, static_cast<std::size_t>(n));
          if (client.request.find('\n') != std::string::npos) {
            Deliver(client.request);
            finished = true;
          } else {
            finished = client.request.size() >= kRequestLimit;
          }
        } else if (n == 0) {
          Deliver(client.request);
          finished = true;
        } else {
          finished = errno != EAGAIN && errno != EINTR;
        }
      }
      // A peer too slow to send its line loses its connection, and its half a request.
      if (finished || then >= client.deadline) {
        ::close(client.fd);
        client.fd = -1;
      }
    }
    std::erase_if(clients, [](const Client& client) { return client.fd < 0; });

    if (fds[1].revents & POLLIN) {
      for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        // Only the user's own processes may raise the window or post to it.
        if (clients.size() >= kClientLimit || !SameUser(fd)) {
          ::close(fd);
          continue;
        }
        clients.push_back({fd, Clock::now() + kRequestTime, {}});
      }
    }
  }
  for (const Client& client : clients) ::close(client.fd);
}

void WindowDirectory::Deliver(const std::string& request) {
  unsigned long message = 0, wParam = 0;
  long lParam = 0;
  if (request.rfind("raise\n", 0) == 0) {
    desktop_.PostMessage(hwnd_, WM_PLATFORM_RAISE);
  } else if (std::sscanf(request.c_str(), "post %lu %lu %ld\n", &message, &wParam, &lParam) == 3 && accept_ &&
             accept_(static_cast<std::uint32_t>(message), wParam, lParam)) {
    desktop_.PostMessage(hwnd_, static_cast<std::uint32_t>(message), wParam, lParam);
  }
}

std::optional<RemoteWindow> WindowDirectory::Find(const std::filesystem::path& deviceDir,
                                                  std::u16string_view className) {
  RemoteWindow window{SocketFileOf(deviceDir, className)};
  int error = 0;
  const int fd = Connect(window.socketFile, &error);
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
