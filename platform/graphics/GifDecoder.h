#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/graphics/Bitmap.h"

namespace platform {

// Our own reader for the first picture of a GIF file. The image library's GIF reader
// corrupts memory on some damaged files, which the phone must survive, so GIF does not
// go through it.
//
// The picture has the first image's own size. Pixels of the transparent colour index
// get alpha 0 (and keep their palette colour), as palette PNGs with a key do. A file
// whose image data ends early keeps what was decoded; the rest is colour 0.
class GifDecoder {
 public:
  // Null with `error` set when the bytes are not a GIF with a picture. Sizes above
  // `maxSide` are refused before anything is allocated.
  static std::shared_ptr<Bitmap> Decode(std::span<const std::uint8_t> bytes, int maxSide, std::string* error);
};

}  // namespace platform
