#pragma once

#include <cstdint>

namespace platform {

// 100-nanosecond intervals since 1601-01-01 UTC, as the phone counts file times.
using FileTime = std::int64_t;

}  // namespace platform
