#include "platform/storage/HostAttributes.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// The *xattrat calls (Linux 6.13) take a folder descriptor and a name, which is what
// the listing has; their numbers are the same on every architecture.
constexpr long kSetXattrAt = 463;
constexpr long kGetXattrAt = 464;
constexpr long kRemoveXattrAt = 466;

struct XattrArgs {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};

// Cleared the first time the kernel says it lacks the *at calls.
std::atomic<bool> haveXattrAt{true};

constexpr std::size_t kRecordSize = 12;

bool IsNoRecord(int error) { return error == ENODATA; }

void Decode(const unsigned char* data, std::size_t size, StoredAttributes* out) {
  *out = StoredAttributes{};
  if (size < 4) return;
  for (int i = 3; i >= 0; --i) out->bits = (out->bits << 8) | data[i];
  if (size >= kRecordSize) {
    std::uint64_t t = 0;
    for (int i = 11; i >= 4; --i) t = (t << 8) | data[i];
    out->hasCreationTime = true;
    out->creationTime = static_cast<std::int64_t>(t);
  }
}

std::size_t Encode(const StoredAttributes& in, unsigned char* data) {
  for (int i = 0; i < 4; ++i) data[i] = static_cast<unsigned char>(in.bits >> (8 * i));
  if (!in.hasCreationTime) return 4;
  const auto t = static_cast<std::uint64_t>(in.creationTime);
  for (int i = 0; i < 8; ++i) data[4 + i] = static_cast<unsigned char>(t >> (8 * i));
  return kRecordSize;
}

bool IsEmpty(const StoredAttributes& in) { return in.bits == 0 && !in.hasCreationTime; }

std::string JoinPath(std::string_view dir, const char* name) {
  std::string path(dir);
  path += '/';
  path += name;
  return path;
}

// Returns the byte count, or -errno.
long GetAt(int dirFd, const char* name, std::string_view hostDir, unsigned char* data, std::size_t size) {
  if (haveXattrAt.load(std::memory_order_relaxed)) {
    XattrArgs args{reinterpret_cast<std::uintptr_t>(data), static_cast<std::uint32_t>(size), 0};
    const long n =
        syscall(kGetXattrAt, dirFd, name, AT_SYMLINK_NOFOLLOW, HostAttributes::kName, &args, sizeof args);
    if (n >= 0) return n;
    if (errno != ENOSYS) return -errno;
    haveXattrAt.store(false, std::memory_order_relaxed);
  }
  const ssize_t n = lgetxattr(JoinPath(hostDir, name).c_str(), HostAttributes::kName, data, size);
  return n >= 0 ? n : -errno;
}

}  // namespace

int HostAttributes::Read(int dirFd, const char* name, std::string_view hostDir, StoredAttributes* out) {
  unsigned char data[kRecordSize];
  const long n = GetAt(dirFd, name, hostDir, data, sizeof data);
  if (n >= 0) {
    Decode(data, static_cast<std::size_t>(n), out);
    return 0;
  }
  *out = StoredAttributes{};
  if (IsNoRecord(static_cast<int>(-n))) return 0;
  // ERANGE: a longer value than ours is not our record.
  return -n == ERANGE ? 0 : static_cast<int>(-n);
}

int HostAttributes::Read(int fd, StoredAttributes* out) {
  unsigned char data[kRecordSize];
  const ssize_t n = fgetxattr(fd, kName, data, sizeof data);
  if (n >= 0) {
    Decode(data, static_cast<std::size_t>(n), out);
    return 0;
  }
  *out = StoredAttributes{};
  return (IsNoRecord(errno) || errno == ERANGE) ? 0 : errno;
}

int HostAttributes::Write(int dirFd, const char* name, std::string_view hostDir,
                          const StoredAttributes& attributes) {
  unsigned char data[kRecordSize];
  const std::size_t size = Encode(attributes, data);
  const bool remove = IsEmpty(attributes);
  if (haveXattrAt.load(std::memory_order_relaxed)) {
    long r;
    if (remove) {
      r = syscall(kRemoveXattrAt, dirFd, name, AT_SYMLINK_NOFOLLOW, kName);
    } else {
      XattrArgs args{reinterpret_cast<std::uintptr_t>(data), static_cast<std::uint32_t>(size), 0};
      r = syscall(kSetXattrAt, dirFd, name, AT_SYMLINK_NOFOLLOW, kName, &args, sizeof args);
    }
    if (r == 0) return 0;
    if (errno != ENOSYS) return (remove && IsNoRecord(errno)) ? 0 : errno;
    haveXattrAt.store(false, std::memory_order_relaxed);
  }
  const std::string path = JoinPath(hostDir, name);
  const int r = remove ? lremovexattr(path.c_str(), kName) : lsetxattr(path.c_str(), kName, data, size, 0);
  if (r == 0) return 0;
  return (remove && IsNoRecord(errno)) ? 0 : errno;
}

int HostAttributes::Write(int fd, const StoredAttributes& attributes) {
  unsigned char data[kRecordSize];
  const std::size_t size = Encode(attributes, data);
  if (IsEmpty(attributes)) {
    if (fremovexattr(fd, kName) == 0 || IsNoRecord(errno)) return 0;
    return errno;
  }
  return fsetxattr(fd, kName, data, size, 0) == 0 ? 0 : errno;
}

}  // namespace platform
