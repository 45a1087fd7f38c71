#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace platform {

// The look every control shares: the phone's white screen with black text, a blue bar
// for the focused row, grey for what cannot be chosen.
inline constexpr Color kColorWindow = 0xFFFFFF;
inline constexpr Color kColorText = 0x000000;
inline constexpr Color kColorGrayText = 0x909090;
inline constexpr Color kColorHighlight = 0x2A5BB8;
inline constexpr Color kColorHighlightText = 0xFFFFFF;
// The highlight of a control that shows its selection without having the focus.
inline constexpr Color kColorInactiveHighlight = 0xC8D2E6;
inline constexpr Color kColorFrame = 0x404040;
inline constexpr Color kColorSoftKeyBar = 0x000000;
inline constexpr Color kColorSoftKeyText = 0xFFFFFF;
inline constexpr Color kColorSoftKeyGrayText = 0x808080;

inline constexpr FontSpec kControlFont{9, false};
inline constexpr FontSpec kControlBoldFont{9, true};

}  // namespace platform
