#include "platform/graphics/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "platform/base/Utf.h"

namespace platform {

namespace {

// Sizes outside this range are mistakes; clamping keeps a bad size from allocating
// giant glyph surfaces.
constexpr int kMinPixels = 1;
constexpr int kMaxPixels = 256;

struct FontTable {
  std::mutex lock;
  bool initialised = false;
  bool initFailed = false;
  // Null for a font that failed to open, so the failure is reported once.
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
};

// Never destroyed: painting may still happen from other static destructors, and the
// fonts stay reachable for leak checkers.
FontTable& Table() {
  static FontTable* table = new FontTable;
  return *table;
}

int PixelSize(const FontSpec& font) { return std::clamp(font.PixelHeight(), kMinPixels, kMaxPixels); }

// Must be called with the table locked.
TTF_Font* OpenLocked(FontTable& table, const FontSpec& font) {
  if (!table.initialised) {
    table.initialised = true;
    if (TTF_Init() != 0) {
      table.initFailed = true;
      std::fprintf(stderr, "font engine: %s\n", TTF_GetError());
    }
  }
  if (table.initFailed) return nullptr;
  const auto key = std::make_pair(PixelSize(font), font.bold);
  if (auto it = table.fonts.find(key); it != table.fonts.end()) return it->second;
  TTF_Font* opened = TTF_OpenFont(FontCache::FontFile(font.bold), key.first);
  if (opened == nullptr) {
    std::fprintf(stderr, "font %s: %s\n", FontCache::FontFile(font.bold), TTF_GetError());
  }
  table.fonts.emplace(key, opened);
  return opened;
}

// UTF-8 for the font engine, without the characters the font cannot show.
std::string Printable(std::u16string_view text) {
  std::u16string kept;
  kept.reserve(text.size());
  for (char16_t c : text) {
    if (c >= 0x20 && c != 0x7F) kept += c;
  }
  return ToUtf8(kept);
}

}  // namespace

const char* FontCache::FontFile(bool bold) {
  return bold ? "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"
              : "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf";
}

int FontCache::TextWidth(std::u16string_view text, const FontSpec& font) {
  const std::string utf8 = Printable(text);
  if (utf8.empty()) return 0;
  FontTable& table = Table();
  std::lock_guard guard(table.lock);
  TTF_Font* handle = OpenLocked(table, font);
  int width = 0;
  int height = 0;
  if (handle == nullptr || TTF_SizeUTF8(handle, utf8.c_str(), &width, &height) != 0) return 0;
  return width;
}

int FontCache::LineHeight(const FontSpec& font) {
  FontTable& table = Table();
  std::lock_guard guard(table.lock);
  TTF_Font* handle = OpenLocked(table, font);
  return handle != nullptr ? TTF_FontLineSkip(handle) : PixelSize(font);
}

FontCache::Mask FontCache::Render(std::u16string_view text, const FontSpec& font) {
  Mask mask;
  const std::string utf8 = Printable(text);
  if (utf8.empty()) return mask;
  SDL_Surface* surface = nullptr;
  {
    FontTable& table = Table();
    std::lock_guard guard(table.lock);
    TTF_Font* handle = OpenLocked(table, font);
    if (handle == nullptr) return mask;
    // White on transparent: the alpha channel is then exactly the glyph coverage.
    surface = TTF_RenderUTF8_Blended(handle, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  }
  if (surface == nullptr) return mask;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(surface) == 0) {
    mask.width = surface->w;
    mask.height = surface->h;
    mask.coverage.resize(static_cast<std::size_t>(mask.width) * mask.height);
    const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < mask.height; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(bytes + static_cast<std::size_t>(y) * surface->pitch);
      std::uint8_t* out = mask.coverage.data() + static_cast<std::size_t>(y) * mask.width;
      for (int x = 0; x < mask.width; ++x) out[x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);
  return mask;
}

}  // namespace platform
