#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Wide (UTF-16) text is the phone's text; UTF-8 is the host's. Conversions happen only
// where the two meet. Malformed input becomes U+FFFD rather than being dropped.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Wide text as the phone stores it in files and registry values: two bytes a character,
// little-endian, without a byte-order mark; with `terminator`, a NUL character ends it.
std::vector<std::uint8_t> ToUtf16LeBytes(std::u16string_view text, bool terminator);
// The reverse, up to the first NUL character when `stopAtNul` (registry strings) or over
// all whole characters (a trailing odd byte is left out).
std::u16string FromUtf16LeBytes(std::span<const std::uint8_t> bytes, bool stopAtNul);

}  // namespace platform
