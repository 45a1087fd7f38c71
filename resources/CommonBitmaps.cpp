#include "resources/CommonBitmaps.h"

#include <cstddef>

#include "resources/BitmapIds.h"

// Arrays generated at build time from resources/common/*.png (EmbedFile.cmake).
namespace ferrolind::embedded {
#define FERROLIND_EMBEDDED(name)    \
  extern const std::uint8_t name[]; \
  extern const std::size_t name##_size;
FERROLIND_EMBEDDED(bitmap124_header_background)
FERROLIND_EMBEDDED(bitmap125_info_background)
FERROLIND_EMBEDDED(bitmap126_info_icon)
FERROLIND_EMBEDDED(bitmap127_indicator_set)
FERROLIND_EMBEDDED(bitmap128_indicator_clear)
FERROLIND_EMBEDDED(bitmap129_transfer_icons)
FERROLIND_EMBEDDED(bitmap130_archive)
FERROLIND_EMBEDDED(icon123_program)
#undef FERROLIND_EMBEDDED
}  // namespace ferrolind::embedded

namespace ferrolind {

#define FERROLIND_PICTURE(name) std::span<const std::uint8_t>(embedded::name, embedded::name##_size)

const std::map<std::uint32_t, std::span<const std::uint8_t>>& CommonBitmaps() {
  static const std::map<std::uint32_t, std::span<const std::uint8_t>> bitmaps = {
      {kBmpHeaderBackground, FERROLIND_PICTURE(bitmap124_header_background)},
      {kBmpInfoBackground, FERROLIND_PICTURE(bitmap125_info_background)},
      {kBmpInfoIcon, FERROLIND_PICTURE(bitmap126_info_icon)},
      {kBmpIndicatorSet, FERROLIND_PICTURE(bitmap127_indicator_set)},
      {kBmpIndicatorClear, FERROLIND_PICTURE(bitmap128_indicator_clear)},
      {kBmpTransferIcons, FERROLIND_PICTURE(bitmap129_transfer_icons)},
      {kBmpArchive, FERROLIND_PICTURE(bitmap130_archive)},
  };
  return bitmaps;
}

const std::map<std::uint32_t, std::span<const std::uint8_t>>& CommonIcons() {
  static const std::map<std::uint32_t, std::span<const std::uint8_t>> icons = {
      {kIconProgram, FERROLIND_PICTURE(icon123_program)},
  };
  return icons;
}

#undef FERROLIND_PICTURE

}  // namespace ferrolind
