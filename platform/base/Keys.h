#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Virtual-key codes of the phone's keypad.
inline constexpr std::uint32_t VK_BACK = 0x08;    // the edit-field delete key
inline constexpr std::uint32_t VK_RETURN = 0x0D;  // the action key
inline constexpr std::uint32_t VK_TBACK = 0x1B;   // the Back key
inline constexpr std::uint32_t VK_PRIOR = 0x21;
inline constexpr std::uint32_t VK_NEXT = 0x22;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_0 = 0x30;  // '0' .. '9' are 0x30 .. 0x39
inline constexpr std::uint32_t VK_TSOFT1 = 0x70;
inline constexpr std::uint32_t VK_TSOFT2 = 0x71;
inline constexpr std::uint32_t VK_TSTAR = 0x77;
inline constexpr std::uint32_t VK_TPOUND = 0x78;

// The keys a frontend can press, by the names the key script uses: up, down, left,
// right, action, back, soft1, soft2, 0-9, star, hash.
std::optional<std::uint32_t> KeyFromName(std::string_view name);
// The character a key also types ('0'..'9', '*', '#'), or 0.
char16_t KeyCharacter(std::uint32_t vk);

}  // namespace platform
