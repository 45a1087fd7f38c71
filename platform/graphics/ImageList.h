#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/graphics/Bitmap.h"

namespace platform {

// A numbered set of small pictures (16 x 16 unless made otherwise) that tree and list
// controls draw by index, with up to 15 overlay pictures (such as the shortcut arrow)
// named by overlay number. Safe to use from several threads: the shell's system lists
// grow while controls draw from them. A picture, once added, stays at its index.
class ImageList {
 public:
  static constexpr int kMaxOverlay = 15;

  explicit ImageList(int width = 16, int height = 16) : width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Answers the new picture's index.
  int Add(std::shared_ptr<const Bitmap> bitmap);
  int Count() const;
  // Null for an index out of range. The picture lives as long as the list.
  const Bitmap* Get(int index) const;
  // Overlay `overlay` (1 to 15) draws picture `image`; false when either is out of range.
  bool SetOverlayImage(int image, int overlay);
  // The picture of an overlay number, -1 when none is set.
  int OverlayImage(int overlay) const;
  // The colour left out when drawing (none: the pictures' own alpha decides).
  void SetTransparentColor(std::optional<Color> color);
  std::optional<Color> TransparentColor() const;

 private:
  int width_;
  int height_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<const Bitmap>> images_;
  std::array<int, kMaxOverlay + 1> overlays_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::optional<Color> transparent_;
};

}  // namespace platform
