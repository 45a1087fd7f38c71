#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace platform {

// A device folder held open for many operations on its entries: each name is looked up
// in the open folder, with no walk from the root for every file. It stays the folder that
// was opened should it be renamed meanwhile, as any open folder does. Opened by
// FileSystem::OpenFolder; must not outlive the FileSystem that opened it, and serves one
// thread at a time.
class FolderHandle {
 public:
  FolderHandle() = default;
  ~FolderHandle();
  FolderHandle(FolderHandle&& other) noexcept;
  FolderHandle& operator=(FolderHandle&& other) noexcept;
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The device path it was opened with.
  const std::u16string& Path() const { return path_; }
  // The device path of the entry `name` in this folder.
  std::u16string PathOf(std::u16string_view name) const;

 private:
  friend class FileSystem;
  FolderHandle(int fd, std::u16string path, std::string host);

  int fd_ = -1;  // O_PATH
  std::u16string path_;
  std::string host_;  // for the host calls that have no form relative to a folder
  // From the second file written into the folder on, the folded names it had then and
  // those written since: a name not among them is created without a lookup of its own.
  // A folder written to once is not read whole for it.
  int writes_ = 0;
  bool listed_ = false;
  std::unordered_set<std::u16string> names_;
  // Folded names held by case twins, each with the host name of the twin the phone sees.
  std::unordered_map<std::u16string, std::string> twins_;
};

}  // namespace platform
