#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace platform {

// The phone's fonts, opened once per size and weight for the whole process. The font
// engine is not thread-safe, so every call into it goes through one lock here; callers
// on any thread may use these functions.
//
// Characters below U+0020 (tab, line breaks and other controls) have no glyph in the
// phone's font and would show as boxes: they are left out of measuring and drawing.
class FontCache {
 public:
  // A line of text as coverage, one byte a pixel (0 none, 255 full), row after row.
  struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
  };

  static int TextWidth(std::u16string_view text, const FontSpec& font);
  // The distance from one line's top to the next.
  static int LineHeight(const FontSpec& font);
  // Empty when there is nothing to draw or the font cannot be opened.
  static Mask Render(std::u16string_view text, const FontSpec& font);

  // Where the fonts come from: Liberation Sans Narrow and Liberation Sans Narrow Bold,
  // narrow as the phone's own font is, so that the resources' texts fit their places.
  static const char* FontFile(bool bold);
};

}  // namespace platform
