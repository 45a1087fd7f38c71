#include "platform/graphics/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/graphics/FontCache.h"

namespace platform {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr char16_t kEllipsis = u'\u2026';

// The position on the minor axis of a line's pixel at `step` along its major axis:
// the line's exact position rounded, halves going towards larger values. The product
// is wide because coordinates may be anywhere in int's range.
std::int64_t MinorAt(std::int64_t step, std::int64_t major, std::int64_t minor) {
  if (major == 0) return 0;
  const __int128 scaled = static_cast<__int128>(2 * step) * minor + major;
  const __int128 whole = scaled / (2 * major);
  return static_cast<std::int64_t>((scaled % (2 * major) != 0 && scaled < 0) ? whole - 1 : whole);
}

std::uint32_t Blend(std::uint32_t under, Color color, std::uint32_t alpha) {
  auto channel = [&](int shift) {
    const std::uint32_t s = (color >> shift) & 0xFF;
    const std::uint32_t d = (under >> shift) & 0xFF;
    return ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
  };
  return kOpaque | channel(16) | channel(8) | channel(0);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

std::vector<std::u16string_view> SplitParagraphs(std::u16string_view text) {
  std::vector<std::u16string_view> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(u'\n', start);
    std::u16string_view part =
        text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (!part.empty() && part.back() == u'\r') part.remove_suffix(1);
    parts.push_back(part);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// The longest start of `text` not wider than `width`, at least one character so that
// breaking always makes progress. Never splits a surrogate pair.
std::size_t FittingPrefix(std::u16string_view text, int width, const FontSpec& font) {
  std::size_t lo = 0;  // known to fit
  std::size_t hi = text.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo + 1) / 2;
    if (FontCache::TextWidth(text.substr(0, mid), font) <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  if (lo > 0 && lo < text.size() && IsHighSurrogate(text[lo - 1])) --lo;
  if (lo == 0) lo = (text.size() > 1 && IsHighSurrogate(text[0])) ? 2 : 1;
  return std::min(lo, text.size());
}

void WrapParagraph(std::u16string_view text, int width, const FontSpec& font,
                   std::vector<std::u16string>& lines) {
  const std::size_t before = lines.size();
  std::u16string line;
  bool lineEmpty = true;
  bool firstLine = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t gapStart = pos;
    while (pos < text.size() && text[pos] == u' ') ++pos;
    const std::size_t wordStart = pos;
    while (pos < text.size() && text[pos] != u' ') ++pos;
    const std::u16string_view gap = text.substr(gapStart, wordStart - gapStart);
    const std::u16string_view word = text.substr(wordStart, pos - wordStart);
    if (word.empty()) break;  // spaces at the end of the paragraph are not drawn

    // Spaces before a paragraph's first word indent it; spaces at a break vanish.
    std::u16string candidate;
    if (!lineEmpty) candidate = line;
    if (!lineEmpty || firstLine) candidate += gap;
    candidate += word;
    if (FontCache::TextWidth(candidate, font) <= width) {
      line = std::move(candidate);
      lineEmpty = false;
      continue;
    }
    if (!lineEmpty) {
      lines.push_back(std::move(line));
      firstLine = false;
      candidate.assign(word);
      if (FontCache::TextWidth(candidate, font) <= width) {
        line = std::move(candidate);
        continue;
      }
    }
    // A word wider than the line: break it between characters.
    std::u16string_view rest = candidate;
    while (FontCache::TextWidth(rest, font) > width) {
      const std::size_t n = FittingPrefix(rest, width, font);
      lines.emplace_back(rest.substr(0, n));
      firstLine = false;
      rest.remove_prefix(n);
    }
    line.assign(rest);
    lineEmpty = line.empty();
  }
  if (!lineEmpty || lines.size() == before) lines.push_back(std::move(line));
}

// `line` shortened so that it ends in "…" within `width`.
std::u16string Ellipsize(std::u16string_view line, int width, const FontSpec& font) {
  std::size_t lo = 0;
  std::size_t hi = line.size();
  auto shortened = [&](std::size_t n) {
    std::u16string_view kept = line.substr(0, n);
    if (n > 0 && IsHighSurrogate(kept.back())) kept.remove_suffix(1);
    while (!kept.empty() && kept.back() == u' ') kept.remove_suffix(1);
    std::u16string text(kept);
    text += kEllipsis;
    return text;
  };
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo + 1) / 2;
    if (FontCache::TextWidth(shortened(mid), font) <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return shortened(lo);
}

}  // namespace

struct Canvas::Impl {
  int width = 0;
  int height = 0;
  // The surface borrows this storage, so rows are exactly width pixels apart.
  std::vector<std::uint32_t> pixels;
  SDL_Surface* surface = nullptr;

  Impl(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kOpaque) {
    if (w > 0 && h > 0) {
      surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
      // Scaling the screen onto a window is ten times faster without blending.
      if (surface != nullptr) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    }
  }
  ~Impl() {
    if (surface != nullptr) SDL_FreeSurface(surface);
  }

  std::uint32_t& At(std::int64_t x, std::int64_t y) {
    return pixels[static_cast<std::size_t>(y * width + x)];
  }

  void BlendMask(const FontCache::Mask& mask, std::int64_t left, std::int64_t top, Color color,
                 const Rect& clip) {
    const std::int64_t x0 = std::max<std::int64_t>(left, clip.left);
    const std::int64_t x1 = std::min<std::int64_t>(left + mask.width, clip.right);
    const std::int64_t y0 = std::max<std::int64_t>(top, clip.top);
    const std::int64_t y1 = std::min<std::int64_t>(top + mask.height, clip.bottom);
    for (std::int64_t y = y0; y < y1; ++y) {
      const std::uint8_t* row = mask.coverage.data() + static_cast<std::size_t>((y - top) * mask.width);
      for (std::int64_t x = x0; x < x1; ++x) {
        const std::uint32_t alpha = row[x - left];
        if (alpha == 0) continue;
        std::uint32_t& pixel = At(x, y);
        pixel = alpha == 255 ? (kOpaque | color) : Blend(pixel, color, alpha);
      }
    }
  }
};

Canvas::Canvas(int width, int height)
    : impl_(std::make_unique<Impl>(std::max(width, 0), std::max(height, 0))),
      clip_{0, 0, impl_->width, impl_->height} {}

Canvas::~Canvas() = default;

int Canvas::Width() const { return impl_->width; }
int Canvas::Height() const { return impl_->height; }

void Canvas::EnterArea(const Rect& area) {
  const Rect absolute = area.Offset(origin_.x, origin_.y);
  origin_ = {absolute.left, absolute.top};
  clip_ = clip_.Intersect(absolute);
}

void Canvas::FillRect(const Rect& rect, Color color) {
  const Rect r = rect.Offset(origin_.x, origin_.y).Intersect(clip_);
  const std::uint32_t argb = kOpaque | (color & 0xFFFFFF);
  for (int y = r.top; y < r.bottom; ++y) {
    std::fill_n(&impl_->At(r.left, y), r.Width(), argb);
  }
}

void Canvas::FrameRect(const Rect& rect, Color color) {
  if (rect.IsEmpty()) return;
  FillRect({rect.left, rect.top, rect.right, rect.top + 1}, color);
  FillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
  FillRect({rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1}, color);
  FillRect({rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1}, color);
}

void Canvas::Line(Point from, Point to, Color color) {
  const std::uint32_t argb = kOpaque | (color & 0xFFFFFF);
  std::int64_t x0 = std::int64_t{from.x} + origin_.x;
  std::int64_t y0 = std::int64_t{from.y} + origin_.y;
  std::int64_t x1 = std::int64_t{to.x} + origin_.x;
  std::int64_t y1 = std::int64_t{to.y} + origin_.y;
  // Walking the major axis upwards makes a line the same pixels in either direction,
  // and lets the walk start at the clip instead of at a far-away end point.
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  if (steep) std::swap(x0, y0), std::swap(x1, y1);
  if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
  const std::int64_t major = x1 - x0;
  const std::int64_t minor = y1 - y0;
  const Rect& c = clip_;
  const std::int64_t majorLo = steep ? c.top : c.left;
  const std::int64_t majorHi = steep ? c.bottom : c.right;
  const std::int64_t minorLo = steep ? c.left : c.top;
  const std::int64_t minorHi = steep ? c.right : c.bottom;
  const std::int64_t first = std::max(x0, majorLo);
  const std::int64_t last = std::min(x1, majorHi - 1);
  for (std::int64_t a = first; a <= last; ++a) {
    const std::int64_t b = y0 + MinorAt(a - x0, major, minor);
    if (b < minorLo || b >= minorHi) continue;
    if (steep) {
      impl_->At(b, a) = argb;
    } else {
      impl_->At(a, b) = argb;
    }
  }
}

namespace {

// A picture's pixel onto the canvas: its alpha decides (icons have transparent corners);
// the canvas itself stays opaque.
void Put(std::uint32_t& pixel, std::uint32_t argb) {
  const std::uint32_t alpha = argb >> 24;
  if (alpha == 0) return;
  pixel = alpha == 255 ? (kOpaque | argb) : Blend(pixel, argb & 0xFFFFFF, alpha);
}

}  // namespace

void Canvas::DrawBitmap(const Bitmap& bitmap, Point at, std::optional<Color> transparent) {
  const std::int64_t left = std::int64_t{at.x} + origin_.x;
  const std::int64_t top = std::int64_t{at.y} + origin_.y;
  const std::int64_t x0 = std::max<std::int64_t>(left, clip_.left);
  const std::int64_t x1 = std::min<std::int64_t>(left + bitmap.Width(), clip_.right);
  const std::int64_t y0 = std::max<std::int64_t>(top, clip_.top);
  const std::int64_t y1 = std::min<std::int64_t>(top + bitmap.Height(), clip_.bottom);
  const std::uint32_t key = transparent ? (*transparent & 0xFFFFFF) : 0;
  for (std::int64_t y = y0; y < y1; ++y) {
    for (std::int64_t x = x0; x < x1; ++x) {
      const std::uint32_t argb = bitmap.Pixel(static_cast<int>(x - left), static_cast<int>(y - top));
      const std::uint32_t rgb = argb & 0xFFFFFF;
      if (transparent && rgb == key) continue;
      Put(impl_->At(x, y), argb);
    }
  }
}

void Canvas::DrawBitmapScaled(const Bitmap& bitmap, const Rect& to, std::optional<Color> transparent) {
  if (to.IsEmpty() || bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
  const std::int64_t left = std::int64_t{to.left} + origin_.x;
  const std::int64_t top = std::int64_t{to.top} + origin_.y;
  const std::int64_t width = std::int64_t{to.right} - to.left;
  const std::int64_t height = std::int64_t{to.bottom} - to.top;
  const std::int64_t x0 = std::max<std::int64_t>(left, clip_.left);
  const std::int64_t x1 = std::min<std::int64_t>(left + width, clip_.right);
  const std::int64_t y0 = std::max<std::int64_t>(top, clip_.top);
  const std::int64_t y1 = std::min<std::int64_t>(top + height, clip_.bottom);
  const std::uint32_t key = transparent ? (*transparent & 0xFFFFFF) : 0;
  for (std::int64_t y = y0; y < y1; ++y) {
    // Each target pixel takes the source pixel under its centre.
    const auto sy = static_cast<int>((2 * (y - top) + 1) * bitmap.Height() / (2 * height));
    for (std::int64_t x = x0; x < x1; ++x) {
      const auto sx = static_cast<int>((2 * (x - left) + 1) * bitmap.Width() / (2 * width));
      const std::uint32_t argb = bitmap.Pixel(sx, sy);
      const std::uint32_t rgb = argb & 0xFFFFFF;
      if (transparent && rgb == key) continue;
      Put(impl_->At(x, y), argb);
    }
  }
}

int Canvas::TextWidth(std::u16string_view text, const FontSpec& font) const {
  return FontCache::TextWidth(text, font);
}

int Canvas::LineHeight(const FontSpec& font) const { return FontCache::LineHeight(font); }

void Canvas::DrawText(std::u16string_view text, Point at, const FontSpec& font, Color color) {
  const FontCache::Mask mask = FontCache::Render(text, font);
  impl_->BlendMask(mask, std::int64_t{at.x} + origin_.x, std::int64_t{at.y} + origin_.y, color & 0xFFFFFF,
                   clip_);
}

int Canvas::DrawTextInRect(std::u16string_view text, const Rect& rect, const FontSpec& font, Color color,
                           std::uint32_t flags) {
  std::vector<std::u16string> lines;
  if (flags & kTextWordBreak) {
    lines = WrapText(text, rect.Width(), font);
  } else {
    for (std::u16string_view part : SplitParagraphs(text)) lines.emplace_back(part);
  }
  if (lines.empty()) return 0;
  const int lineHeight = LineHeight(font);
  const int used = static_cast<int>(lines.size()) * lineHeight;

  const Rect area = rect.Offset(origin_.x, origin_.y);
  const Rect clip = clip_.Intersect(area);
  std::int64_t top = area.top;
  if (flags & kTextVCenter) top += (std::int64_t{area.Height()} - used) / 2;
  for (std::u16string& line : lines) {
    const std::int64_t lineTop = top;
    top += lineHeight;
    if (lineTop >= clip.bottom || lineTop + lineHeight <= clip.top) continue;
    if ((flags & kTextEndEllipsis) && TextWidth(line, font) > area.Width()) {
      line = Ellipsize(line, area.Width(), font);
    }
    std::int64_t left = area.left;
    if (flags & (kTextCenter | kTextRight)) {
      const std::int64_t spare = std::int64_t{area.Width()} - TextWidth(line, font);
      left += (flags & kTextCenter) ? spare / 2 : spare;
    }
    impl_->BlendMask(FontCache::Render(line, font), left, lineTop, color & 0xFFFFFF, clip);
  }
  return used;
}

std::vector<std::u16string> Canvas::WrapText(std::u16string_view text, int width,
                                             const FontSpec& font) const {
  std::vector<std::u16string> lines;
  for (std::u16string_view paragraph : SplitParagraphs(text)) WrapParagraph(paragraph, width, font, lines);
  return lines;
}

Bitmap Canvas::Snapshot() const {
  Bitmap bitmap(impl_->width, impl_->height);
  bitmap.Pixels() = impl_->pixels;
  return bitmap;
}

const std::uint32_t* Canvas::Pixels() const { return impl_->pixels.data(); }

bool Canvas::SavePng(const std::filesystem::path& file) const { return Snapshot().SavePng(file); }

}  // namespace platform
