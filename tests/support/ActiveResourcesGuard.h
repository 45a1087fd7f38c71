#pragma once

#include "resources/ResourceSet.h"
#include "resources/StringTable.h"

namespace testing_support {

// Puts the active resource set back to the one in use when it was made, so that a test
// that installs a translation or a set of its own leaves the next test as it found it.
class ActiveResourcesGuard {
 public:
  ActiveResourcesGuard() : previous_(&ferrolind::ActiveResources()) {}
  ~ActiveResourcesGuard() { ferrolind::SetActiveResources(previous_); }
  ActiveResourcesGuard(const ActiveResourcesGuard&) = delete;
  ActiveResourcesGuard& operator=(const ActiveResourcesGuard&) = delete;

 private:
  // The empty set when none was installed: it reads the same as none.
  const ferrolind::ResourceSet* previous_;
};

}  // namespace testing_support
