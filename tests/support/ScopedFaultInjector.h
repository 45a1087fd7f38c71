#pragma once

#include "platform/storage/FileSystem.h"

namespace testing_support {

// Puts a fault injector into a file system for one scope and takes it out at the
// scope's end, also when an assertion leaves early. Made after the locals the injector
// refers to, it goes before them. A call already running on another thread keeps its
// copy of the injector: such threads must end before the scope does.
class ScopedFaultInjector {
 public:
  ScopedFaultInjector(platform::FileSystem& files, platform::FaultInjector injector) : files_(files) {
    files_.SetFaultInjector(std::move(injector));
  }
  ~ScopedFaultInjector() { files_.SetFaultInjector(nullptr); }
  ScopedFaultInjector(const ScopedFaultInjector&) = delete;
  ScopedFaultInjector& operator=(const ScopedFaultInjector&) = delete;

 private:
  platform::FileSystem& files_;
};

}  // namespace testing_support
