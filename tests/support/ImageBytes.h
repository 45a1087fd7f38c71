#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

// Small image files written byte by byte, so the decoder tests know exactly what each
// file holds and need no image tools.
namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

inline void PutLe16(Bytes& out, std::uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
inline void PutLe32(Bytes& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}
inline void PutBe32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}

// A bottom-up 24-bit BMP; `rgb` holds width * height 0xRRGGBB pixels, top row first.
inline Bytes Bmp24(int width, int height, const std::vector<std::uint32_t>& rgb) {
  const int stride = (width * 3 + 3) / 4 * 4;
  Bytes out = {'B', 'M'};
  PutLe32(out, 54 + stride * height);
  PutLe32(out, 0);
  PutLe32(out, 54);
  PutLe32(out, 40);
  PutLe32(out, width);
  PutLe32(out, height);
  PutLe16(out, 1);
  PutLe16(out, 24);
  for (int i = 0; i < 6; ++i) PutLe32(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = rgb[y * width + x];
      out.push_back(c & 0xFF);
      out.push_back((c >> 8) & 0xFF);
      out.push_back((c >> 16) & 0xFF);
    }
    for (int pad = width * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

inline void PutPngChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBe32(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) blocks.
inline Bytes ZlibStored(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  std::size_t pos = 0;
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
    out.push_back(pos + n == raw.size() ? 1 : 0);
    PutLe16(out, static_cast<std::uint32_t>(n));
    PutLe16(out, static_cast<std::uint32_t>(~n & 0xFFFF));
    out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(out, (b << 16) | a);
  return out;
}

// An 8-bit palette PNG. `transparentIndex` >= 0 adds a tRNS chunk that makes that one
// palette entry fully transparent: the file format's colour key.
inline Bytes PalettePng(int width, int height, const std::vector<std::uint32_t>& palette,
                        const std::vector<std::uint8_t>& indices, int transparentIndex) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBe32(header, width);
  PutBe32(header, height);
  header.insert(header.end(), {8, 3, 0, 0, 0});  // depth 8, palette, no interlace
  PutPngChunk(out, "IHDR", header);
  Bytes plte;
  for (std::uint32_t c : palette)
    plte.insert(plte.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
  PutPngChunk(out, "PLTE", plte);
  if (transparentIndex >= 0) {
    Bytes alpha(transparentIndex + 1, 0xFF);
    alpha[transparentIndex] = 0;
    PutPngChunk(out, "tRNS", alpha);
  }
  Bytes raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
  }
  PutPngChunk(out, "IDAT", ZlibStored(raw));
  PutPngChunk(out, "IEND", {});
  return out;
}

// A palette PNG that claims the given size but holds no image data.
inline Bytes PngWithoutPixels(std::uint32_t width, std::uint32_t height) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBe32(header, width);
  PutBe32(header, height);
  header.insert(header.end(), {8, 3, 0, 0, 0});
  PutPngChunk(out, "IHDR", header);
  PutPngChunk(out, "IEND", {});
  return out;
}

// A GIF with a 256-entry palette whose image may be larger than its logical screen.
// `indices` are the image's pixels, top row first; `interlaced` stores the rows in the
// format's four passes. The picture is LZW-coded without compression: a clear code
// well before the code width would grow keeps every code 9 bits wide.
inline Bytes Gif(int screenWidth, int screenHeight, int width, int height,
                 const std::vector<std::uint32_t>& palette, std::vector<std::uint8_t> indices,
                 int transparentIndex = -1, bool interlaced = false) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  PutLe16(out, screenWidth);
  PutLe16(out, screenHeight);
  out.insert(out.end(), {0xF7, 0, 0});  // global 256-colour table
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
    out.insert(out.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
  }
  if (transparentIndex >= 0) {
    out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0, std::uint8_t(transparentIndex), 0});
  }
  out.push_back(0x2C);
  PutLe32(out, 0);  // left, top
  PutLe16(out, width);
  PutLe16(out, height);
  out.push_back(interlaced ? 0x40 : 0);
  out.push_back(8);  // minimum code size

  if (interlaced) {
    std::vector<std::uint8_t> reordered;
    for (int pass = 0; pass < 4; ++pass) {
      const int start[] = {0, 4, 2, 1};
      const int step[] = {8, 8, 4, 2};
      for (int y = start[pass]; y < height; y += step[pass]) {
        reordered.insert(reordered.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
      }
    }
    indices = reordered;
  }
  Bytes packed;
  std::uint32_t buffer = 0;
  int bits = 0;
  auto code = [&](std::uint32_t value) {
    buffer |= value << bits;
    bits += 9;
    while (bits >= 8) {
      packed.push_back(buffer & 0xFF);
      buffer >>= 8;
      bits -= 8;
    }
  };
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % 200 == 0) code(256);
    code(indices[i]);
  }
  code(257);
  if (bits > 0) packed.push_back(buffer & 0xFF);
  for (std::size_t pos = 0; pos < packed.size(); pos += 255) {
    const std::size_t n = std::min<std::size_t>(255, packed.size() - pos);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), packed.begin() + pos, packed.begin() + pos + n);
  }
  out.push_back(0);
  out.push_back(0x3B);
  return out;
}

// A 16 x 8 baseline JPEG: the left 8 x 8 block rgb(200,40,60), the right one
// rgb(30,60,220), without chroma subsampling so each block keeps its colour.
inline Bytes TwoBlockJpeg() {
  static const std::uint8_t bytes[] = {
      0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00,
      0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x01,
      0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04, 0x03, 0x02, 0x02, 0x02, 0x02, 0x05, 0x04, 0x04, 0x03, 0x04,
      0x06, 0x05, 0x06, 0x06, 0x06, 0x05, 0x06, 0x06, 0x06, 0x07, 0x09, 0x08, 0x06, 0x07, 0x09, 0x07, 0x06,
      0x06, 0x08, 0x0b, 0x08, 0x09, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x06, 0x08, 0x0b, 0x0c, 0x0b, 0x0a, 0x0c,
      0x09, 0x0a, 0x0a, 0x0a, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x05, 0x03,
      0x03, 0x05, 0x0a, 0x07, 0x06, 0x07, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
      0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
      0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
      0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x10, 0x03, 0x01, 0x11,
      0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xc4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x08, 0xff, 0xc4, 0x00, 0x14,
      0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0xff, 0xc4, 0x00, 0x15, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x07, 0xff, 0xc4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00, 0x0c, 0x03,
      0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x99, 0xd3, 0xb2, 0x70, 0x2b, 0x33, 0x01, 0x5d,
      0xff, 0xd9};
  return Bytes(std::begin(bytes), std::end(bytes));
}

}  // namespace testing_support
