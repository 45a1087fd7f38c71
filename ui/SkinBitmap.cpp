#include "ui/SkinBitmap.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/CaseFold.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileSystem.h"

namespace ferrolind {

namespace {

// The decoder refuses pictures over 4096 x 4096; a file larger than such a picture could
// be in any of its formats is not read into memory at all.
constexpr std::uint64_t kMaxFileBytes = 64u << 20;
constexpr std::uint32_t kReadPiece = 1024;

bool ReadWholeFile(std::u16string_view path, std::vector<std::uint8_t>* bytes) {
  platform::FileHandle file;
  if (platform::Files().Open(path, platform::Access::Read, platform::Disposition::OpenExisting, 0, &file) !=
      platform::kSuccess)
    return false;
  std::uint64_t size = 0;
  if (file.Size(&size) != platform::kSuccess || size > kMaxFileBytes) return false;
  bytes->clear();
  bytes->reserve(static_cast<std::size_t>(size));
  std::uint8_t piece[kReadPiece];
  for (;;) {
    std::uint32_t done = 0;
    if (file.Read(piece, kReadPiece, &done) != platform::kSuccess) return false;
    if (done == 0) return true;
    if (bytes->size() + done > kMaxFileBytes) return false;
    bytes->insert(bytes->end(), piece, piece + done);
  }
}

}  // namespace

bool SkinBitmap::LoadFromFile(std::u16string_view path) {
  if (bitmap_ && platform::EqualsIgnoreCase(fileName_, path)) return true;
  bitmap_.reset();
  fileName_.clear();
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) return false;
  std::string error;
  bitmap_ = platform::Bitmap::Decode(std::span<const std::uint8_t>(bytes), &error);
  if (!bitmap_) return false;
  fileName_ = std::u16string(path);
  return true;
}

void SkinBitmap::DrawTransparent(platform::Canvas& target, int x, int y, int width, int height,
                                 platform::Color transparent) const {
  if (!bitmap_ || bitmap_->Width() <= 0 || bitmap_->Height() <= 0) return;
  if (width == -1) width = bitmap_->Width();
  if (height == -1) height = bitmap_->Height();
  const platform::Color key = (transparent & 0xFFFFFF) == kTopLeftColour ? (bitmap_->Pixel(0, 0) & 0xFFFFFF)
                                                                         : (transparent & 0xFFFFFF);
  if (width == bitmap_->Width() && height == bitmap_->Height()) {
    target.DrawBitmap(*bitmap_, {x, y}, key);
  } else {
    target.DrawBitmapScaled(*bitmap_, {x, y, x + width, y + height}, key);
  }
}

}  // namespace ferrolind
