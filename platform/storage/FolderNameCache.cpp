#include "platform/storage/FolderNameCache.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/base/CaseFold.h"
#include "platform/base/Utf.h"
#include "platform/storage/DirectoryReader.h"

namespace platform {

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

FolderNameCache::Folder* FolderNameCache::Lookup(const struct stat& st) {
  for (auto it = folders_.begin(); it != folders_.end(); ++it) {
    if (it->device == st.st_dev && it->inode == st.st_ino) {
      folders_.splice(folders_.begin(), folders_, it);
      return &folders_.front();
    }
  }
  return nullptr;
}

void FolderNameCache::Insert(Folder& folder, std::u16string key, std::string name) {
  const auto [it, inserted] = folder.names.try_emplace(std::move(key), name);
  if (!inserted && name < it->second) it->second = std::move(name);
}

bool FolderNameCache::Find(int dirFd, std::u16string_view wanted, std::string* actual) {
  struct stat st;
  if (fstat(dirFd, &st) != 0) return false;
  std::lock_guard lock(mutex_);
  Folder* folder = Lookup(st);
  if (folder == nullptr || !SameTime(folder->modified, st.st_mtim)) {
    // The time is taken before reading, so a change made while reading shows next time.
    Folder fresh;
    fresh.device = st.st_dev;
    fresh.inode = st.st_ino;
    fresh.modified = st.st_mtim;
    const int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DirectoryReader reader(fd);
    const char* name;
    unsigned char type;
    while (reader.Next(&name, &type)) {
      if (!DirectoryReader::IsDotName(name)) Insert(fresh, FoldCase(FromUtf8(name)), name);
    }
    const bool complete = reader.Error() == 0;
    close(fd);
    if (!complete) return false;
    if (folder == nullptr) {
      folders_.push_front(std::move(fresh));
      if (folders_.size() > kFolders) folders_.pop_back();
    } else {
      *folder = std::move(fresh);
    }
    folder = &folders_.front();
  }
  const auto it = folder->names.find(FoldCase(wanted));
  if (it == folder->names.end()) return false;
  *actual = it->second;
  return true;
}

void FolderNameCache::Added(int dirFd, const std::string& name) {
  struct stat st;
  if (fstat(dirFd, &st) != 0) return;
  std::lock_guard lock(mutex_);
  Folder* folder = Lookup(st);
  if (folder == nullptr) return;
  Insert(*folder, FoldCase(FromUtf8(name)), name);
  folder->modified = st.st_mtim;
}

}  // namespace platform
