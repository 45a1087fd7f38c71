#pragma once

#include <cstdint>

namespace ferrolind {

// Kind of a tree item: 0 no item, 1 folder, 2 file.
enum class ItemKind : std::uint32_t { None = 0, Folder = 1, File = 2 };

}  // namespace ferrolind
