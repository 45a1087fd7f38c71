#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// What the host cannot say about a file itself: the phone's attribute bits it has no
// mode bit for, and a creation time that was set explicitly (Linux has no call that
// sets one).
struct StoredAttributes {
  std::uint32_t bits = 0;
  bool hasCreationTime = false;
  std::int64_t creationTime = 0;  // FILETIME
};

// The store for StoredAttributes: one extended attribute per file or folder, holding a
// little-endian uint32 of attribute bits, followed by a little-endian int64 creation
// time when one was set. A file with nothing stored has no extended attribute at all,
// so the common case costs one failed lookup. Calls return 0 or an errno value; ENOTSUP
// means the host file system holds no user extended attributes (nothing is stored then).
class HostAttributes {
 public:
  static constexpr const char* kName = "user.ferrolind.attributes";

  // `name` is looked up in the folder `dirFd` without following a symbolic link.
  // `hostDir` is that folder's host path, used where the host lacks the *at calls.
  static int Read(int dirFd, const char* name, std::string_view hostDir, StoredAttributes* out);
  static int Write(int dirFd, const char* name, std::string_view hostDir, const StoredAttributes& attributes);

  // The same on an open file.
  static int Read(int fd, StoredAttributes* out);
  static int Write(int fd, const StoredAttributes& attributes);
};

}  // namespace platform
