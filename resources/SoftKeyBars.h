#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ferrolind {

// Soft-key bar records are raw data: 16-bit little-endian words. The record starts with
// the menu resource id and the button count; each button then has seven words: image
// index, command id, state, style, caption string id, 0, popup index in the menu.
inline constexpr std::size_t kSoftKeyHeaderWords = 2;
inline constexpr std::size_t kSoftKeyButtonWords = 7;
inline constexpr std::uint16_t kSoftKeyNoImage = 0xFFFE;
inline constexpr std::uint16_t kSoftKeyEnabled = 4;
inline constexpr std::uint16_t kSoftKeyStyleAutoSize = 16;
inline constexpr std::uint16_t kSoftKeyStyleDropDown = 24;  // auto-size with a popup
inline constexpr std::uint16_t kSoftKeyNoPopup = 0xFFFF;

std::vector<std::uint8_t> LittleEndianWords(std::initializer_list<std::uint16_t> words);

// The record of one bar; empty when there is no such bar. Both translations share the
// records, since the captions are string ids; a translation leaves out the bars whose
// menus it lacks.
std::vector<std::uint8_t> SoftKeyBarRecord(std::uint32_t bar);

}  // namespace ferrolind
