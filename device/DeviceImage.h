#pragma once

#include <cstddef>
#include <span>

namespace device_image {

// One folder or file of the default device, by its path below the device folder
// ("root/My Documents/..." for the phone's files, "registry.reg" for the registry
// preset), in UTF-8 with "/" separators.
struct ImageEntry {
  const char* path;
  const unsigned char* data;
  std::size_t size;
  bool folder;
};

// The default device a first start without --device is made from, in path order.
std::span<const ImageEntry> Entries();

}  // namespace device_image
