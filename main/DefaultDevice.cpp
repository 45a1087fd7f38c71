#include "main/DefaultDevice.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include "device/DeviceImage.h"
#include "platform/storage/Registry.h"
#include "tools/RegCommands.h"

namespace ferrolind_main {

namespace fs = std::filesystem;

namespace {

// An exclusive lock on a folder, held while the object lives.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    int result;
    do {
      result = flock(fd_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Lays the default device out in the new, empty folder `staging`.
bool FillDevice(const fs::path& staging, std::string* error) {
  std::error_code ec;
  std::string preset;
  for (const device_image::ImageEntry& entry : device_image::Entries()) {
    const std::string path = entry.path;
    if (path == "registry.reg") {
      preset.assign(reinterpret_cast<const char*>(entry.data), entry.size);
      continue;
    }
    const auto target = staging / fs::u8path(path);
    if (entry.folder) {
      fs::create_directories(target, ec);
    } else {
      std::ofstream out(target, std::ios::binary);
      out.write(reinterpret_cast<const char*>(entry.data), static_cast<std::streamsize>(entry.size));
      if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (ec) {
      *error = "Cannot write " + target.string() + ": " + ec.message();
      return false;
    }
  }
  auto registry = platform::Registry::Open(staging / "registry.sqlite3", error);
  return registry && tools::RegCommands::Import(*registry, preset, error);
}

}  // namespace

bool PrepareDefaultDevice(const fs::path& dir, std::string* error) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(dir, ec))) return true;
  fs::path target = dir;
  if (target.filename().empty()) target = target.parent_path();
  const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::create_directories(parent, ec);
  if (ec) {
    *error = "Cannot create " + parent.string() + ": " + ec.message();
    return false;
  }
  // Starts racing on a missing device take turns here: the first makes it whole, the
  // others find it made.
  const FolderLock lock(parent);
  if (!lock.Held()) {
    *error = "Cannot lock " + parent.string() + ": " + std::strerror(errno);
    return false;
  }
  if (fs::exists(fs::symlink_status(target, ec))) return true;

  // A folder of our own, under a name no one else has, so that nothing of anyone else's
  // is ever filled or removed; an interrupted start leaves it beside, never half a device.
  std::string pattern = (parent / (target.filename().string() + ".new-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "Cannot create a folder beside " + target.string() + ": " + std::strerror(errno);
    return false;
  }
  const fs::path staging = pattern;
  bool made = FillDevice(staging, error);
  if (made) {
    fs::rename(staging, target, ec);
    if (ec) {
      *error = "Cannot create " + target.string() + ": " + ec.message();
      made = false;
    }
  }
  if (!made) fs::remove_all(staging, ec);
  return made;
}

}  // namespace ferrolind_main
