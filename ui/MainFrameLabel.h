#pragma once

#include "platform/controls/Static.h"

namespace ferrolind {

// The light grey of the skin bitmaps behind the main window's labels.
inline constexpr platform::Color kSkinGrey = 0xC0C0C0;

// A label of the main window's header and information line: it erases to the skin's
// grey so it blends into the bitmap behind it, and draws its text on one line with the
// alignment bits of its style (or its icon when it has no text).
class MainFrameLabel : public platform::Static {
 public:
  MainFrameLabel();

 protected:
  void PaintBackground(platform::Canvas& canvas) override;
  void PaintContent(platform::Canvas& canvas) override;
};

}  // namespace ferrolind
