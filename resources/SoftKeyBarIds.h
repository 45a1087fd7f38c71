#pragma once

#include <cstdint>

namespace ferrolind {

// Soft-key bar records (raw data resources). There is no bar 6. The Italian set has bars
// 1 to 12 only, since 13 to 15 need menus it lacks.
inline constexpr std::uint32_t kBarMain = 1;           // "Soubor" / "Editovat" over menu 2
inline constexpr std::uint32_t kBarAcceptClose = 2;    // "Ano" 1 / "Zavřít" 7
inline constexpr std::uint32_t kBarClose = 3;          // "Zavřít" 7
inline constexpr std::uint32_t kBarAccept = 4;         // "Ano" 1 (About)
inline constexpr std::uint32_t kBarDelete = 5;         // "Delete" 1 / "Zavřít" 7
inline constexpr std::uint32_t kBarFind = 7;           // "Najít" 1 / "Zavřít" 7
inline constexpr std::uint32_t kBarSearchResults = 8;  // "Zastávka" 10 / "Nabídka" menu 121
inline constexpr std::uint32_t kBarOpenWith = 9;       // "Otevřít" 1 / "Nabídka" menu 122
inline constexpr std::uint32_t kBarRun = 10;           // "Běh" 1 / "Zavřít" 7
inline constexpr std::uint32_t kBarFavorites = 11;     // "Jít dělat" 1 / "Nabídka" menu 123
inline constexpr std::uint32_t kBarSend = 12;          // "Odeslat" 1 / "Zavřít" 7
inline constexpr std::uint32_t kBarFileType = 13;      // "Ano" 1 / "Nabídka" menu 124
inline constexpr std::uint32_t kBarFileTypeList = 14;  // "Ano" 1 / "Nabídka" menu 125
inline constexpr std::uint32_t kBarQuestionBox = 15;   // "Yes" popup 0 / "Ne" popup 1 of menu 126

}  // namespace ferrolind
