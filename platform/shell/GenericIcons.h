#pragma once

#include <memory>

#include "platform/graphics/Bitmap.h"

namespace platform {

// The pictures of the shell's system icon lists for kinds of files that have no picture
// of their own. Drawn in code on a 16-unit grid, so the 16 x 16 and 32 x 32 lists show the
// same shapes.
enum class GenericIcon {
  File,
  Folder,
  OpenFolder,
  Text,
  Image,
  Audio,
  Archive,
  Program,
  Shortcut,
  ShortcutArrow,  // the overlay drawn over a shortcut's own icon
};

inline constexpr int kGenericIconCount = static_cast<int>(GenericIcon::ShortcutArrow) + 1;

// A `size` x `size` picture (a multiple of 16) with a transparent background.
std::shared_ptr<Bitmap> DrawGenericIcon(GenericIcon icon, int size);

}  // namespace platform
