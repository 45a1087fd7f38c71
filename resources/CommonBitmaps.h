#pragma once

#include <cstdint>
#include <map>
#include <span>

namespace ferrolind {

// The pictures both translations share, as encoded PNG data compiled into the program.
const std::map<std::uint32_t, std::span<const std::uint8_t>>& CommonBitmaps();
const std::map<std::uint32_t, std::span<const std::uint8_t>>& CommonIcons();

}  // namespace ferrolind
