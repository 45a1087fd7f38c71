#include "platform/storage/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/base/Utf.h"

namespace platform {

std::unique_ptr<NamedMutex> NamedMutex::Create(const std::filesystem::path& deviceDir,
                                               std::u16string_view name, bool* alreadyExisted,
                                               ErrorCode* error) {
  *alreadyExisted = false;
  std::error_code ec;
  const auto dir = deviceDir / "run";
  std::filesystem::create_directories(dir, ec);
  const auto file = dir / (ToUtf8(name) + ".lock");
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
  return std::unique_ptr<NamedMutex>(new NamedMutex(fd));
}

NamedMutex::~NamedMutex() { ::close(fd_); }

}  // namespace platform
