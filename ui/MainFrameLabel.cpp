#include "ui/MainFrameLabel.h"

#include "platform/graphics/Canvas.h"

namespace ferrolind {

MainFrameLabel::MainFrameLabel() { SetBackground(kSkinGrey); }

void MainFrameLabel::PaintBackground(platform::Canvas& canvas) { canvas.FillRect(ClientRect(), kSkinGrey); }

void MainFrameLabel::PaintContent(platform::Canvas& canvas) {
  const std::u16string_view text = std::u16string_view(Text()).substr(0, 260);
  if (text.empty()) {
    if (Icon()) canvas.DrawBitmap(*Icon(), {0, 0});
    return;
  }
  // One line: the phone's single-line flag wins over the word-break flag it also sets.
  std::uint32_t flags = platform::kTextLeft;
  const std::uint32_t style = Style();
  if ((style & platform::SS_ALIGNMASK) == platform::SS_CENTER) flags |= platform::kTextCenter;
  if ((style & platform::SS_ALIGNMASK) == platform::SS_RIGHT) flags |= platform::kTextRight;
  if (style & platform::SS_CENTERIMAGE) flags |= platform::kTextVCenter;
  canvas.DrawTextInRect(text, ClientRect(), Font(), TextColor(), flags);
}

}  // namespace ferrolind
