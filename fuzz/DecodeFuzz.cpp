// libFuzzer entry for the image decoder: any bytes must give a picture of a sane size
// or null with a message, never a crash, a hang or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/graphics/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto bitmap = platform::Bitmap::Decode(std::span<const std::uint8_t>(data, size), &error);
  if (bitmap) {
    const int w = bitmap->Width();
    const int h = bitmap->Height();
    if (w < 1 || h < 1 || w > 4096 || h > 4096 ||
        bitmap->Pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
      std::abort();
    }
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
