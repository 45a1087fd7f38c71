#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// What an image file claims about itself before any decoding: its format and the size
// of the picture the decoder would allocate. Reading this first lets the decoder refuse
// a file that claims an absurd size instead of trying to allocate it.
struct ImageHeader {
  enum class Format { kUnknown, kBmp, kPng, kJpeg, kGif };

  Format format = Format::kUnknown;
  std::int64_t width = 0;
  std::int64_t height = 0;

  // False with `error` set when the bytes are no BMP, PNG, JPEG or GIF, or the header
  // ends before the size is known, or (PNG) a chunk is cut short or the end is missing.
  static bool Read(std::span<const std::uint8_t> bytes, ImageHeader* header, std::string* error);
};

}  // namespace platform
