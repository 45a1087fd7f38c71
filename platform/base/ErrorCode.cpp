#include "platform/base/ErrorCode.h"

#include <ostream>

namespace platform {

std::ostream& operator<<(std::ostream& out, ErrorCode code) { return out << ErrorNumber(code); }

}  // namespace platform
