#include "platform/graphics/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/graphics/GifDecoder.h"
#include "platform/graphics/ImageHeader.h"

namespace platform {

namespace {

// Larger pictures are refused before decoding: nothing on the phone needs them, and a
// damaged header must not make the decoder allocate gigabytes.
constexpr int kMaxSide = 4096;
// A 4096 x 4096 BMP at 32 bits a pixel, with room for its headers.
constexpr std::uintmax_t kMaxFileBytes = 80u * 1024 * 1024;

// The image library's decoders are not documented as safe to run concurrently; decoding
// is rare enough to do one at a time.
std::mutex& DecodeLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

void InitDecoders() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG); });
}

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

SDL_Surface* LoadSurface(ImageHeader::Format format, SDL_RWops* source) {
  switch (format) {
    case ImageHeader::Format::kBmp: return IMG_LoadBMP_RW(source);
    case ImageHeader::Format::kPng: return IMG_LoadPNG_RW(source);
    case ImageHeader::Format::kJpeg: return IMG_LoadJPG_RW(source);
    case ImageHeader::Format::kGif:  // read by GifDecoder
    case ImageHeader::Format::kUnknown: break;
  }
  return nullptr;
}

bool SaneSize(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}

std::string SizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

Bitmap::Bitmap(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * height_, 0xFF000000u) {}

std::shared_ptr<Bitmap> Bitmap::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
  ImageHeader header;
  if (!ImageHeader::Read(bytes, &header, error)) return nullptr;
  if (!SaneSize(header.width, header.height)) {
    SetError(error, "unsupported image size " + SizeText(header.width, header.height));
    return nullptr;
  }
  if (header.format == ImageHeader::Format::kGif) return GifDecoder::Decode(bytes, kMaxSide, error);
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    SetError(error, "image data too large");
    return nullptr;
  }

  SDL_Surface* converted = nullptr;
  {
    std::lock_guard guard(DecodeLock());
    InitDecoders();
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) {
      SetError(error, std::string("cannot read image data: ") + SDL_GetError());
      return nullptr;
    }
    SDL_Surface* decoded = LoadSurface(header.format, source);
    SDL_RWclose(source);
    if (decoded == nullptr) {
      SetError(error, std::string("damaged image: ") + IMG_GetError());
      return nullptr;
    }
    if (!SaneSize(decoded->w, decoded->h)) {
      SetError(error, "unsupported image size " + SizeText(decoded->w, decoded->h));
      SDL_FreeSurface(decoded);
      return nullptr;
    }
    // Palette pictures, with or without a colour key, become plain 32-bit pixels here;
    // a key becomes alpha 0 on the keyed pixels.
    converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
  }
  if (converted == nullptr) {
    SetError(error, std::string("cannot convert image: ") + SDL_GetError());
    return nullptr;
  }

  auto bitmap = std::make_shared<Bitmap>(converted->w, converted->h);
  SDL_LockSurface(converted);
  const auto* rows = static_cast<const std::uint8_t*>(converted->pixels);
  for (int y = 0; y < converted->h; ++y) {
    std::memcpy(bitmap->pixels_.data() + static_cast<std::size_t>(y) * bitmap->width_,
                rows + static_cast<std::size_t>(y) * converted->pitch,
                static_cast<std::size_t>(bitmap->width_) * 4);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::Load(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    SetError(error, file.string() + ": " + ec.message());
    return nullptr;
  }
  if (size > kMaxFileBytes) {
    SetError(error, file.string() + ": image file too large");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    SetError(error, file.string() + ": cannot read the file");
    return nullptr;
  }
  std::string why;
  auto bitmap = Decode(bytes, &why);
  if (!bitmap) SetError(error, file.string() + ": " + why);
  return bitmap;
}

bool Bitmap::SavePng(const std::filesystem::path& file) const {
  if (width_ <= 0 || height_ <= 0) return false;
  InitDecoders();
  // The surface only borrows the pixels; saving does not change them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(pixels_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return false;
  const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace platform
