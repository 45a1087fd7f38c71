#include "platform/base/SystemInfo.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> g_major{5};
std::atomic<int> g_minor{2};
}  // namespace

SystemVersion GetSystemVersion() { return {g_major.load(), g_minor.load()}; }

void SetSystemVersion(SystemVersion version) {
  g_major.store(version.major);
  g_minor.store(version.minor);
}

}  // namespace platform
