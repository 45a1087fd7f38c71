#pragma once

#include <chrono>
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
  // tells whether another process holds it; otherwise this handle holds it from now on.
  // Null with *error set when it cannot be made.
  static std::unique_ptr<NamedMutex> Create(const std::filesystem::path& deviceDir, std::u16string_view name,
                                            bool* alreadyExisted, ErrorCode* error);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Takes the mutex, waiting at most `timeout` for its holder to let it go. True when
  // this handle holds it.
  bool Wait(std::chrono::milliseconds timeout);

 private:
  NamedMutex(int fd, bool held) : fd_(fd), held_(held) {}
  int fd_;
  bool held_;
};

}  // namespace platform
