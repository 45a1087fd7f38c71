#include "platform/controls/BitmapStatic.h"

#include "platform/graphics/Canvas.h"
#include "platform/windowing/Desktop.h"

namespace platform {

void BitmapStatic::SetBitmap(std::shared_ptr<const Bitmap> bitmap) {
  bitmap_ = std::move(bitmap);
  Screen().Invalidate();
}

void BitmapStatic::SetTransparentColor(std::optional<Color> color) {
  transparent_ = color;
  Screen().Invalidate();
}

void BitmapStatic::SetStretch(bool stretch) {
  stretch_ = stretch;
  Screen().Invalidate();
}

void BitmapStatic::Paint(Canvas& canvas) {
  if (!bitmap_) return;
  if (stretch_) {
    canvas.DrawBitmapScaled(*bitmap_, ClientRect(), transparent_);
  } else {
    canvas.DrawBitmap(*bitmap_, {0, 0}, transparent_);
  }
}

}  // namespace platform
