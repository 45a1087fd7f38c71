#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

// Makes the calling thread meet the host's permission bits as any user does, also when
// the tests run as root: the capabilities that override them leave the thread's
// effective set for one scope and come back at its end. Capabilities belong to each
// thread, so the others keep theirs.
class ScopedOwnerPermissions {
 public:
  ScopedOwnerPermissions() {
    // Without root the bits apply already.
    if (geteuid() != 0) {
      active_ = true;
      return;
    }
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    active_ = restore_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~ScopedOwnerPermissions() {
    if (restore_) syscall(SYS_capset, &header_, saved_);
  }
  ScopedOwnerPermissions(const ScopedOwnerPermissions&) = delete;
  ScopedOwnerPermissions& operator=(const ScopedOwnerPermissions&) = delete;

  // False when the thread could not give the override up.
  bool Active() const { return active_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
  bool restore_ = false;
};

}  // namespace testing_support
