#include "platform/storage/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/base/Utf.h"

namespace platform {

std::unique_ptr<NamedMutex> NamedMutex::Create(const std::filesystem::path& deviceDir,
                                               std::u16string_view name, bool* alreadyExisted,
                                               ErrorCode* error) {
  *alreadyExisted = false;
  // The device's run folder holds the locks and the instance's socket: its owner's alone.
  const auto dir = deviceDir / "run";
  std::error_code ec;
  std::filesystem::create_directories(deviceDir, ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = errno == EACCES ? kErrorAccessDenied : kErrorPathNotFound;
    return nullptr;
  }
  const auto file = dir / (ToUtf8(name) + ".lock");
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *error = errno == EACCES ? kErrorAccessDenied : kErrorPathNotFound;
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      ::close(fd);
      *error = kErrorGenFailure;
      return nullptr;
    }
    // Someone else holds it: this handle opens the existing mutex without owning it.
    *alreadyExisted = true;
  }
  *error = kSuccess;
  return std::unique_ptr<NamedMutex>(new NamedMutex(fd, !*alreadyExisted));
}

NamedMutex::~NamedMutex() { ::close(fd_); }

bool NamedMutex::Wait(std::chrono::milliseconds timeout) {
  // A lock file has no queue to wait in, so the lock is tried again in short steps.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!held_) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
    } else if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      return false;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return true;
}

}  // namespace platform
