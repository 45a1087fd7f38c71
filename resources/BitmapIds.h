#pragma once

#include <cstdint>

namespace ferrolind {

// Pictures shared by both resource sets (drawn by common/draw_bitmaps.py).
inline constexpr std::uint32_t kBmpHeaderBackground = 124;  // 176 x 20
inline constexpr std::uint32_t kBmpInfoBackground = 125;    // 176 x 20
inline constexpr std::uint32_t kBmpInfoIcon = 126;          // 16 x 16
inline constexpr std::uint32_t kBmpIndicatorSet = 127;      // 8 x 7
inline constexpr std::uint32_t kBmpIndicatorClear = 128;    // 8 x 7
inline constexpr std::uint32_t kBmpTransferIcons = 129;     // 32 x 16: two 16 x 16 images
inline constexpr std::uint32_t kBmpArchive = 130;           // 16 x 16, transparent background

// The program's icon; the ".zip" association names it as the archives' icon (",-123").
inline constexpr std::uint32_t kIconProgram = 123;  // 16 x 16, transparent background

// Images of bitmap 129 and the colour that is left out when it is drawn.
inline constexpr int kTransferImageInfrared = 0;
inline constexpr int kTransferImageBluetooth = 1;
inline constexpr int kTransferImageSize = 16;
inline constexpr std::uint32_t kTransferMaskColour = 0xFF00FF;

// The flat colour of bitmaps 124 and 125 behind the labels, which erase to it.
inline constexpr std::uint32_t kSkinLabelColour = 0xC0C0C0;

}  // namespace ferrolind
