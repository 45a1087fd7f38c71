#pragma once

#include <string>
#include <string_view>

namespace platform {

// Wide (UTF-16) text is the phone's text; UTF-8 is the host's. Conversions happen only
// where the two meet. Malformed input becomes U+FFFD rather than being dropped.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace platform
