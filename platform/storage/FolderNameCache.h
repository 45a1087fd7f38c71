#pragma once

#include <sys/stat.h>

#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// Finds host names ignoring case. The host is case-sensitive and the phone is not, so a
// name that is not found as written must be looked for among all the folder's names.
// Reading the whole folder for every such miss makes filling a large folder quadratic;
// this keeps the folded names of the last few folders searched, valid while the folder's
// modification time is unchanged. Changes this process makes itself are reported with
// Added so that they keep the copy valid. Safe to call from several threads.
class FolderNameCache {
 public:
  // The host name in the folder `dirFd` that equals `wanted` ignoring case. Of several
  // such names the smallest wins. A name removed meanwhile may still be answered: callers
  // look the answer up on the host.
  bool Find(int dirFd, std::u16string_view wanted, std::string* actual);
  // This process just gave the folder `dirFd` the entry `name`.
  void Added(int dirFd, const std::string& name);

 private:
  struct Folder {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    std::unordered_map<std::u16string, std::string> names;  // folded -> host name
  };
  static constexpr std::size_t kFolders = 4;

  Folder* Lookup(const struct stat& st);  // moves the folder to the front
  static void Insert(Folder& folder, std::u16string key, std::string name);

  std::mutex mutex_;
  std::list<Folder> folders_;  // most recently used first
};

}  // namespace platform
