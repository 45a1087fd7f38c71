#include "platform/graphics/ImageList.h"

namespace platform {

int ImageList::Add(std::shared_ptr<const Bitmap> bitmap) {
  std::lock_guard lock(mutex_);
  images_.push_back(std::move(bitmap));
  return static_cast<int>(images_.size()) - 1;
}

int ImageList::Count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(images_.size());
}

const Bitmap* ImageList::Get(int index) const {
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= static_cast<int>(images_.size())) return nullptr;
  return images_[static_cast<std::size_t>(index)].get();
}

bool ImageList::SetOverlayImage(int image, int overlay) {
  std::lock_guard lock(mutex_);
  if (overlay < 1 || overlay > kMaxOverlay || image < 0 || image >= static_cast<int>(images_.size()))
    return false;
  overlays_[static_cast<std::size_t>(overlay)] = image;
  return true;
}

int ImageList::OverlayImage(int overlay) const {
  std::lock_guard lock(mutex_);
  if (overlay < 1 || overlay > kMaxOverlay) return -1;
  return overlays_[static_cast<std::size_t>(overlay)];
}

void ImageList::SetTransparentColor(std::optional<Color> color) {
  std::lock_guard lock(mutex_);
  transparent_ = color;
}

std::optional<Color> ImageList::TransparentColor() const {
  std::lock_guard lock(mutex_);
  return transparent_;
}

}  // namespace platform
