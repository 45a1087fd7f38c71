#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/base/ErrorCode.h"

namespace platform {

// A mutex named across the processes of one device: a lock file held for the life of the
// object (and so of the process, as the phone leaves it to process exit).
class NamedMutex {
 public:
  // Creates or opens the mutex `name` of the device in `deviceDir`. *alreadyExisted
  // tells whether another process holds it. Null with *error set when it cannot be made.
  static std::unique_ptr<NamedMutex> Create(const std::filesystem::path& deviceDir, std::u16string_view name,
                                            bool* alreadyExisted, ErrorCode* error);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

 private:
  explicit NamedMutex(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
