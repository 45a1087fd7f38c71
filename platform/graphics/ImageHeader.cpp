#include "platform/graphics/ImageHeader.h"

#include <cstring>

namespace platform {

namespace {

// Bounds-checked reads: every accessor reports whether the bytes were there.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  bool Matches(std::size_t offset, const char* text) const {
    const std::size_t n = std::strlen(text);
    return Has(offset, n) && std::memcmp(bytes_.data() + offset, text, n) == 0;
  }
  bool U8(std::size_t offset, std::uint32_t* value) const {
    if (!Has(offset, 1)) return false;
    *value = bytes_[offset];
    return true;
  }
  bool Le16(std::size_t offset, std::uint32_t* value) const {
    if (!Has(offset, 2)) return false;
    *value = bytes_[offset] | (bytes_[offset + 1] << 8);
    return true;
  }
  bool Be16(std::size_t offset, std::uint32_t* value) const {
    if (!Has(offset, 2)) return false;
    *value = (bytes_[offset] << 8) | bytes_[offset + 1];
    return true;
  }
  bool Le32(std::size_t offset, std::uint32_t* value) const {
    if (!Has(offset, 4)) return false;
    *value = static_cast<std::uint32_t>(bytes_[offset]) |
             (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8) |
             (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16) |
             (static_cast<std::uint32_t>(bytes_[offset + 3]) << 24);
    return true;
  }
  bool Be32(std::size_t offset, std::uint32_t* value) const {
    if (!Has(offset, 4)) return false;
    *value = (static_cast<std::uint32_t>(bytes_[offset]) << 24) |
             (static_cast<std::uint32_t>(bytes_[offset + 1]) << 16) |
             (static_cast<std::uint32_t>(bytes_[offset + 2]) << 8) |
             static_cast<std::uint32_t>(bytes_[offset + 3]);
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

bool ReadBmp(const Reader& in, ImageHeader* header) {
  std::uint32_t infoSize = 0;
  if (!in.Le32(14, &infoSize)) return false;
  if (infoSize == 12) {  // the old core header has 16-bit sizes
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (!in.Le16(18, &w) || !in.Le16(20, &h)) return false;
    header->width = w;
    header->height = h;
    return true;
  }
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  if (!in.Le32(18, &w) || !in.Le32(22, &h)) return false;
  // Signed: a negative height means rows top to bottom.
  const auto sw = static_cast<std::int64_t>(static_cast<std::int32_t>(w));
  const auto sh = static_cast<std::int64_t>(static_cast<std::int32_t>(h));
  header->width = sw < 0 ? -sw : sw;
  header->height = sh < 0 ? -sh : sh;
  return true;
}

bool ReadPng(const Reader& in, ImageHeader* header) {
  // The first chunk must be the image header.
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  if (!in.Matches(12, "IHDR") || !in.Be32(16, &w) || !in.Be32(20, &h)) return false;
  header->width = w;
  header->height = h;
  // The PNG reader ignores a short read and goes on with stale data, which on a cut
  // file can loop for ever; so every chunk up to the end chunk must be there in full.
  std::size_t pos = 8;
  for (;;) {
    std::uint32_t length = 0;
    if (!in.Be32(pos, &length) || !in.Has(pos + 8, std::size_t{length} + 4)) return false;
    if (in.Matches(pos + 4, "IEND")) return true;
    pos += 12 + std::size_t{length};
  }
}

bool ReadGif(const Reader& in, ImageHeader* header) {
  std::uint32_t screenW = 0;
  std::uint32_t screenH = 0;
  std::uint32_t flags = 0;
  if (!in.Le16(6, &screenW) || !in.Le16(8, &screenH) || !in.U8(10, &flags)) return false;
  std::size_t pos = 13;
  if (flags & 0x80) pos += 3u << ((flags & 0x07) + 1);
  // The decoder allocates by the first image's own size, which may exceed the screen's:
  // walk the blocks to that image and report the larger of the two.
  for (;;) {
    std::uint32_t block = 0;
    if (!in.U8(pos, &block)) return false;
    if (block == 0x2C) {
      std::uint32_t w = 0;
      std::uint32_t h = 0;
      std::uint32_t imageFlags = 0;
      if (!in.Le16(pos + 5, &w) || !in.Le16(pos + 7, &h) || !in.U8(pos + 9, &imageFlags)) return false;
      header->width = w > screenW ? w : screenW;
      header->height = h > screenH ? h : screenH;
      pos += 10;
      if (imageFlags & 0x80) pos += 3u << ((imageFlags & 0x07) + 1);
      // Code sizes outside 2..8 do not occur in real files, and the GIF reader corrupts
      // its memory on some of them.
      std::uint32_t codeSize = 0;
      return in.U8(pos, &codeSize) && codeSize >= 2 && codeSize <= 8;
    }
    if (block != 0x21) return false;  // the trailer, or garbage, before any image
    pos += 2;                         // introducer and label
    for (;;) {
      std::uint32_t size = 0;
      if (!in.U8(pos, &size)) return false;
      pos += 1 + size;
      if (size == 0) break;
    }
  }
}

bool IsJpegFrameMarker(std::uint32_t marker) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadJpeg(const Reader& in, ImageHeader* header) {
  std::size_t pos = 2;
  for (;;) {
    std::uint32_t byte = 0;
    if (!in.U8(pos, &byte) || byte != 0xFF) return false;
    std::uint32_t marker = 0xFF;
    while (marker == 0xFF) {  // fill bytes may precede a marker
      if (!in.U8(++pos, &marker)) return false;
    }
    ++pos;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no payload
    if (marker == 0xD9 || marker == 0xDA) return false;                  // image end or scan before a frame
    std::uint32_t length = 0;
    if (!in.Be16(pos, &length) || length < 2) return false;
    if (IsJpegFrameMarker(marker)) {
      std::uint32_t w = 0;
      std::uint32_t h = 0;
      if (!in.Be16(pos + 3, &h) || !in.Be16(pos + 5, &w)) return false;
      header->width = w;
      header->height = h;
      return true;
    }
    pos += length;
  }
}

}  // namespace

bool ImageHeader::Read(std::span<const std::uint8_t> bytes, ImageHeader* header, std::string* error) {
  const Reader in(bytes);
  *header = ImageHeader{};
  bool complete = false;
  if (in.Matches(0, "BM")) {
    header->format = Format::kBmp;
    complete = ReadBmp(in, header);
  } else if (in.Matches(0, "\x89PNG\r\n\x1A\n")) {
    header->format = Format::kPng;
    complete = ReadPng(in, header);
  } else if (in.Matches(0, "GIF87a") || in.Matches(0, "GIF89a")) {
    header->format = Format::kGif;
    complete = ReadGif(in, header);
  } else if (in.Matches(0, "\xFF\xD8\xFF")) {
    header->format = Format::kJpeg;
    complete = ReadJpeg(in, header);
  } else {
    if (error) *error = bytes.empty() ? "no image data" : "not a BMP, PNG, JPEG or GIF image";
    return false;
  }
  if (!complete) {
    if (error) *error = "damaged or truncated image header";
    return false;
  }
  return true;
}

}  // namespace platform
