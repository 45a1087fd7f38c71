#pragma once

#include <dirent.h>

#include <cerrno>
#include <cstddef>
#include <memory>

namespace platform {

// Reads the entries of an open host folder in large batches straight from the kernel.
// A name stays valid until the next call.
class DirectoryReader {
 public:
  explicit DirectoryReader(int fd) : fd_(fd), buffer_(new char[kBufferSize]) {}

  // False at the end of the folder or on an error (then Error() says which).
  bool Next(const char** name, unsigned char* type) {
    while (position_ >= length_) {
      const ssize_t n = getdents64(fd_, buffer_.get(), kBufferSize);
      if (n <= 0) {
        error_ = n < 0 ? errno : 0;
        return false;
      }
      length_ = static_cast<std::size_t>(n);
      position_ = 0;
    }
    const auto* entry = reinterpret_cast<const dirent64*>(buffer_.get() + position_);
    position_ += entry->d_reclen;
    *name = entry->d_name;
    *type = entry->d_type;
    return true;
  }
  int Error() const { return error_; }

  static bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
  }

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  int error_ = 0;
};

}  // namespace platform
