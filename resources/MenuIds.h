#pragma once

#include <cstdint>

namespace ferrolind {

// Menu resources. Their top-level items are the popups that soft-key bars open by index.
inline constexpr std::uint32_t kMenuMain = 2;  // popup 0 "Soubor", popup 1 "Editovat"
inline constexpr std::uint32_t kMenuSearchResults = 121;
inline constexpr std::uint32_t kMenuOpenWith = 122;
inline constexpr std::uint32_t kMenuFavorites = 123;
inline constexpr std::uint32_t kMenuFileType = 124;      // Czech set only
inline constexpr std::uint32_t kMenuFileTypeList = 125;  // Czech set only
inline constexpr std::uint32_t kMenuQuestionBox = 126;   // Czech set only: popup 0 yes, popup 1 no

// Popup indices of the main menu.
inline constexpr std::uint32_t kPopupFile = 0;
inline constexpr std::uint32_t kPopupEdit = 1;

}  // namespace ferrolind
