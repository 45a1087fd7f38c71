#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/Bitmap.h"
#include "platform/windowing/Window.h"

namespace platform {

// A picture control: shows its bitmap at the top-left corner at its own size (or
// scaled to the control with SetStretch), leaving out the transparent colour if one is
// set. Text form: nothing (pictures have no text).
class BitmapStatic : public Window {
 public:
  void SetBitmap(std::shared_ptr<const Bitmap> bitmap);
  const std::shared_ptr<const Bitmap>& GetBitmap() const { return bitmap_; }
  void SetTransparentColor(std::optional<Color> color);
  void SetStretch(bool stretch);

  void Paint(Canvas& canvas) override;

 private:
  std::shared_ptr<const Bitmap> bitmap_;
  std::optional<Color> transparent_;
  bool stretch_ = false;
};

}  // namespace platform
