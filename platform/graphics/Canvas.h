#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/graphics/Bitmap.h"

namespace platform {

// A font of the phone: Liberation Sans Narrow at a point size, 96 dots per inch, so 9
// points is 12 pixels, 7 points 9 pixels and 18 points 24 pixels.
struct FontSpec {
  int pointSize = 9;
  bool bold = false;
  int PixelHeight() const { return pointSize * 96 / 72; }
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Text layout flags for DrawTextInRect.
inline constexpr std::uint32_t kTextLeft = 0x0;
inline constexpr std::uint32_t kTextCenter = 0x1;
inline constexpr std::uint32_t kTextRight = 0x2;
inline constexpr std::uint32_t kTextVCenter = 0x4;
inline constexpr std::uint32_t kTextWordBreak = 0x10;
inline constexpr std::uint32_t kTextEndEllipsis = 0x8000;

// Painting onto a 32-bit picture (the screen, or an off-screen bitmap). All coordinates
// are in the current origin; everything is clipped to the current clip rectangle.
// Colours are 0xRRGGBB and painted opaque; the same calls always give the same pixels.
class Canvas {
 public:
  Canvas(int width, int height);  // filled with opaque black
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const;
  int Height() const;

  // Origin and clip for painting one window: a State made before EnterArea puts both
  // back when it goes out of scope.
  //   Canvas::State saved(canvas);
  //   canvas.EnterArea(windowRect);
  class State {
   public:
    explicit State(Canvas& canvas) : canvas_(canvas), origin_(canvas.origin_), clip_(canvas.clip_) {}
    ~State() { canvas_.origin_ = origin_, canvas_.clip_ = clip_; }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

   private:
    Canvas& canvas_;
    Point origin_;
    Rect clip_;
  };
  // Moves the origin to `area`'s top-left and narrows the clip to `area` (in the
  // current coordinates).
  void EnterArea(const Rect& area);

  void FillRect(const Rect& rect, Color color);
  // A one-pixel border just inside `rect`.
  void FrameRect(const Rect& rect, Color color);
  // One pixel wide; both end points are drawn.
  void Line(Point from, Point to, Color color);
  // The bitmap's alpha is ignored: its pixels are copied opaque, except those whose
  // colour is exactly `transparent`, which leave the picture as it was.
  void DrawBitmap(const Bitmap& bitmap, Point at, std::optional<Color> transparent = std::nullopt);
  // Stretched or shrunk to fill `to`, nearest pixel.
  void DrawBitmapScaled(const Bitmap& bitmap, const Rect& to,
                        std::optional<Color> transparent = std::nullopt);

  int TextWidth(std::u16string_view text, const FontSpec& font) const;
  int LineHeight(const FontSpec& font) const;
  // Text with its top-left at `at`, no wrapping; tabs are not drawn.
  void DrawText(std::u16string_view text, Point at, const FontSpec& font, Color color);
  // Text laid out in `rect` by the kText* flags and clipped to it; returns the height
  // used. "\n" always starts a new line; kTextWordBreak also wraps at spaces (a word
  // wider than the rectangle is broken between characters); kTextEndEllipsis ends a
  // line that does not fit with "…".
  int DrawTextInRect(std::u16string_view text, const Rect& rect, const FontSpec& font, Color color,
                     std::uint32_t flags);
  // The lines DrawTextInRect would make with kTextWordBreak for `width`.
  std::vector<std::u16string> WrapText(std::u16string_view text, int width, const FontSpec& font) const;

  // The whole picture.
  Bitmap Snapshot() const;
  // Width() * Height() pixels 0xAARRGGBB, row after row with no padding.
  const std::uint32_t* Pixels() const;
  bool SavePng(const std::filesystem::path& file) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Point origin_;
  Rect clip_;
};

}  // namespace platform
