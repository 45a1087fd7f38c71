#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace ferrolind {

// A picture loaded from an image file of the device and drawn with one colour left out:
// the skins' backgrounds. Any format of the platform's image decoder will do.
class SkinBitmap {
 public:
  // Stands for the colour of the picture's top-left pixel in DrawTransparent.
  static constexpr platform::Color kTopLeftColour = 0xC0C0C0;

  // True when a picture is loaded. The same file name (ignoring case) as the picture
  // already loaded is not read again; any other name drops the old picture first, so a
  // failure leaves none.
  bool LoadFromFile(std::u16string_view path);
  bool IsLoaded() const { return bitmap_ != nullptr; }
  const std::u16string& FileName() const { return fileName_; }

  // Draws the whole picture scaled to `width` x `height` at (x, y); -1 is the picture's
  // own size. Pixels of `transparent` are left out.
  void DrawTransparent(platform::Canvas& target, int x, int y, int width, int height,
                       platform::Color transparent) const;

  int Width() const { return bitmap_ ? bitmap_->Width() : 0; }
  int Height() const { return bitmap_ ? bitmap_->Height() : 0; }

 private:
  std::u16string fileName_;
  std::shared_ptr<platform::Bitmap> bitmap_;
};

}  // namespace ferrolind
