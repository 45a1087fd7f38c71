#include "platform/graphics/GifDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr int kMaxCodes = 4096;  // codes are at most 12 bits wide

class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Byte(std::uint32_t* value) {
    if (pos_ >= bytes_.size()) return false;
    *value = bytes_[pos_++];
    return true;
  }
  bool Le16(std::uint32_t* value) {
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
    if (!Byte(&lo) || !Byte(&hi)) return false;
    *value = lo | (hi << 8);
    return true;
  }
  bool Skip(std::size_t count) {
    if (count > bytes_.size() - pos_) return false;
    pos_ += count;
    return true;
  }
  bool Read(std::uint8_t* out, std::size_t count) {
    if (count > bytes_.size() - pos_) return false;
    std::memcpy(out, bytes_.data() + pos_, count);
    pos_ += count;
    return true;
  }
  // Data sub-blocks up to the empty one; appended to `out` when given.
  bool SubBlocks(std::vector<std::uint8_t>* out) {
    for (;;) {
      std::uint32_t size = 0;
      if (!Byte(&size)) return false;
      if (size == 0) return true;
      // A block cut off by the end of the data still gives what it holds.
      const std::size_t available = std::min<std::size_t>(size, bytes_.size() - pos_);
      if (out != nullptr) out->insert(out->end(), bytes_.begin() + pos_, bytes_.begin() + pos_ + available);
      pos_ += available;
      if (available < size) return false;
    }
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

using Palette = std::array<std::uint32_t, 256>;  // 0xRRGGBB

bool ReadPalette(Input& in, std::uint32_t flags, Palette* palette) {
  palette->fill(0);
  const std::size_t count = std::size_t{2} << (flags & 0x07);
  std::uint8_t rgb[3 * 256];
  if (!in.Read(rgb, 3 * count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    (*palette)[i] = (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  }
  return true;
}

// Reads least-significant-bit-first codes from the image's data.
class CodeReader {
 public:
  explicit CodeReader(const std::vector<std::uint8_t>& data) : data_(data) {}
  // -1 when the data is used up.
  int Next(int width) {
    while (bits_ < width) {
      if (pos_ >= data_.size()) return -1;
      buffer_ |= std::uint32_t{data_[pos_++]} << bits_;
      bits_ += 8;
    }
    const int code = static_cast<int>(buffer_ & ((1u << width) - 1));
    buffer_ >>= width;
    bits_ -= width;
    return code;
  }

 private:
  const std::vector<std::uint8_t>& data_;
  std::size_t pos_ = 0;
  std::uint32_t buffer_ = 0;
  int bits_ = 0;
};

// Decodes LZW data into `indices` (already sized to the picture); returns how many
// were written, or -1 on a code the stream could not contain.
long Lzw(const std::vector<std::uint8_t>& data, int minCodeSize, std::vector<std::uint8_t>& indices) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  std::vector<std::uint16_t> prefix(kMaxCodes);
  std::vector<std::uint8_t> suffix(kMaxCodes);
  std::vector<std::uint8_t> first(kMaxCodes);
  std::vector<std::uint8_t> stack(kMaxCodes);
  for (int i = 0; i < clear; ++i) suffix[i] = first[i] = static_cast<std::uint8_t>(i);

  CodeReader reader(data);
  int width = minCodeSize + 1;
  int next = clear + 2;
  int previous = -1;
  std::size_t written = 0;
  while (written < indices.size()) {
    const int code = reader.Next(width);
    if (code < 0 || code == end) break;
    if (code == clear) {
      width = minCodeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (previous < 0) {
      if (code >= clear) return -1;  // a string code before any string exists
      indices[written++] = static_cast<std::uint8_t>(code);
      previous = code;
      continue;
    }
    if (code > next || (code == next && next >= kMaxCodes)) return -1;
    // Unwind the string for `code` (or for previous + its first byte when the code is
    // the one being defined right now) onto the stack, last byte first.
    std::size_t depth = 0;
    int walk = code;
    if (code == next) {
      stack[depth++] = first[previous];
      walk = previous;
    }
    while (walk >= clear) {
      stack[depth++] = suffix[walk];
      walk = prefix[walk];
    }
    stack[depth++] = static_cast<std::uint8_t>(walk);
    while (depth > 0 && written < indices.size()) indices[written++] = stack[--depth];

    if (next < kMaxCodes) {
      prefix[next] = static_cast<std::uint16_t>(previous);
      suffix[next] = first[code == next ? previous : code];
      first[next] = first[previous];
      ++next;
      if (next == (1 << width) && width < 12) ++width;
    }
    previous = code;
  }
  return static_cast<long>(written);
}

void SetError(std::string* error, const char* message) {
  if (error) *error = message;
}

}  // namespace

std::shared_ptr<Bitmap> GifDecoder::Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                           std::string* error) {
  Input in(bytes);
  std::uint8_t signature[6];
  if (!in.Read(signature, 6) ||
      (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0)) {
    SetError(error, "not a GIF image");
    return nullptr;
  }
  std::uint32_t screenWidth = 0;
  std::uint32_t screenHeight = 0;
  std::uint32_t screenFlags = 0;
  if (!in.Le16(&screenWidth) || !in.Le16(&screenHeight) || !in.Byte(&screenFlags) || !in.Skip(2)) {
    SetError(error, "damaged GIF: header cut short");
    return nullptr;
  }
  Palette global{};
  if ((screenFlags & 0x80) && !ReadPalette(in, screenFlags, &global)) {
    SetError(error, "damaged GIF: colour table cut short");
    return nullptr;
  }

  int transparent = -1;
  for (;;) {
    std::uint32_t block = 0;
    if (!in.Byte(&block)) {
      SetError(error, "damaged GIF: no picture before the end of the data");
      return nullptr;
    }
    if (block == 0x21) {
      std::uint32_t label = 0;
      std::vector<std::uint8_t> payload;
      if (!in.Byte(&label) || !in.SubBlocks(label == 0xF9 ? &payload : nullptr)) {
        SetError(error, "damaged GIF: extension cut short");
        return nullptr;
      }
      // Graphic control: flags, delay (2 bytes), transparent index.
      if (label == 0xF9 && payload.size() >= 4) transparent = (payload[0] & 0x01) ? payload[3] : -1;
      continue;
    }
    if (block != 0x2C) {
      SetError(error, block == 0x3B ? "GIF without a picture" : "damaged GIF: unknown block");
      return nullptr;
    }

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t flags = 0;
    if (!in.Skip(4) || !in.Le16(&width) || !in.Le16(&height) || !in.Byte(&flags)) {
      SetError(error, "damaged GIF: picture header cut short");
      return nullptr;
    }
    if (width < 1 || height < 1 || width > static_cast<std::uint32_t>(maxSide) ||
        height > static_cast<std::uint32_t>(maxSide)) {
      SetError(error, "unsupported GIF picture size");
      return nullptr;
    }
    Palette local{};
    if ((flags & 0x80) && !ReadPalette(in, flags, &local)) {
      SetError(error, "damaged GIF: colour table cut short");
      return nullptr;
    }
    const Palette& palette = (flags & 0x80) ? local : global;
    std::uint32_t minCodeSize = 0;
    if (!in.Byte(&minCodeSize) || minCodeSize < 2 || minCodeSize > 8) {
      SetError(error, "damaged GIF: bad code size");
      return nullptr;
    }
    std::vector<std::uint8_t> data;
    in.SubBlocks(&data);  // a cut-off end keeps the data read so far

    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height, 0);
    const long decoded = Lzw(data, static_cast<int>(minCodeSize), indices);
    if (decoded < 0) {
      SetError(error, "damaged GIF: bad picture data");
      return nullptr;
    }
    if (decoded == 0) {
      SetError(error, "damaged GIF: no picture data");
      return nullptr;
    }

    auto bitmap = std::make_shared<Bitmap>(static_cast<int>(width), static_cast<int>(height));
    std::vector<std::uint32_t>& pixels = bitmap->Pixels();
    // Interlaced pictures store rows in four passes: every 8th from 0, every 8th from
    // 4, every 4th from 2, every 2nd from 1.
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    std::size_t source = 0;
    auto copyRow = [&](std::uint32_t y) {
      std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
      for (std::uint32_t x = 0; x < width; ++x, ++source) {
        const std::uint8_t index = indices[source];
        const std::uint32_t alpha = index == transparent ? 0u : 0xFF000000u;
        row[x] = alpha | palette[index];
      }
    };
    if (flags & 0x40) {
      for (int pass = 0; pass < 4; ++pass) {
        for (std::uint32_t y = kStart[pass]; y < height; y += kStep[pass]) copyRow(y);
      }
    } else {
      for (std::uint32_t y = 0; y < height; ++y) copyRow(y);
    }
    return bitmap;
  }
}

}  // namespace platform
