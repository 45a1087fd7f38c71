#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// 0xRRGGBB.
using Color = std::uint32_t;

// A decoded picture: 32-bit 0xAARRGGBB pixels, row after row.
class Bitmap {
 public:
  Bitmap(int width, int height);  // filled with opaque black

  // The platform image decoder: BMP, PNG, JPEG and GIF (the first picture). Null with
  // `error` set on failure (never a crash, whatever the bytes). Pictures larger than
  // 4096 x 4096 are refused. Palette pictures come out as 32-bit pixels; their
  // transparent colour, if any, has alpha 0.
  static std::shared_ptr<Bitmap> Decode(std::span<const std::uint8_t> bytes, std::string* error);
  static std::shared_ptr<Bitmap> Load(const std::filesystem::path& file, std::string* error);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void SetPixel(int x, int y, std::uint32_t argb) {
    pixels_[static_cast<std::size_t>(y) * width_ + x] = argb;
  }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
  std::vector<std::uint32_t>& Pixels() { return pixels_; }

  bool SavePng(const std::filesystem::path& file) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
