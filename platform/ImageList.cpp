#include "platform/ImageList.h"

namespace platform {

int ImageList::Add(std::shared_ptr<const Bitmap> bitmap) {
  images_.push_back(std::move(bitmap));
  return Count() - 1;
}

const Bitmap* ImageList::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return images_[static_cast<std::size_t>(index)].get();
}

bool ImageList::SetOverlayImage(int image, int overlay) {
  if (overlay < 1 || overlay > kMaxOverlay || image < 0 || image >= Count()) return false;
  overlays_[static_cast<std::size_t>(overlay)] = image;
  return true;
}

int ImageList::OverlayImage(int overlay) const {
  if (overlay < 1 || overlay > kMaxOverlay) return -1;
  return overlays_[static_cast<std::size_t>(overlay)];
}

}  // namespace platform
