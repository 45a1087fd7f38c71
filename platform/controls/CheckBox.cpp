#include "platform/controls/CheckBox.h"

#include "platform/base/Keys.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace platform {

void CheckBox::SetCheck(bool checked) {
  checked_ = checked;
  Screen().Invalidate();
}

LResult CheckBox::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN && IsEnabled()) {
        if (IsAuto()) SetCheck(!checked_);
        Screen().SendMessage(Parent(), WM_COMMAND, MakeLong(Id(), BN_CLICKED), static_cast<LParam>(Handle()));
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Screen().Invalidate(); return 0;
    case BM_GETCHECK: return checked_ ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: SetCheck(wParam == BST_CHECKED); return 0;
    default: return DefaultProc(message, wParam, lParam);
  }
}

void CheckBox::Paint(Canvas& canvas) {
  const Rect client = ClientRect();
  canvas.FillRect(client, kColorWindow);
  const bool focused = HasFocus();
  const int box = kBoxSize;
  const int top = (client.Height() - box) / 2;
  const Color ink = IsEnabled() ? kColorText : kColorGrayText;
  canvas.FillRect({2, top, 2 + box, top + box}, kColorWindow);
  canvas.FrameRect({2, top, 2 + box, top + box}, ink);
  if (checked_) {
    for (int t = 0; t < 2; ++t) {
      canvas.Line({4, top + 5 + t}, {6, top + 7 + t}, ink);
      canvas.Line({6, top + 7 + t}, {10, top + 3 + t}, ink);
    }
  }
  const Rect label = LabelArea(client);
  Color color = ink;
  if (focused) {
    const int width = canvas.TextWidth(Text(), kControlFont) + 4;
    canvas.FillRect({label.left - 2, 1, std::min(client.right, label.left + width), client.bottom - 1},
                    kColorHighlight);
    color = kColorHighlightText;
  }
  canvas.DrawTextInRect(Text(), label, kControlFont, color, kTextLeft | kTextVCenter | kTextEndEllipsis);
}

Rect CheckBox::LabelArea(const Rect& client) { return {2 + kBoxSize + 4, 0, client.right, client.bottom}; }

void CheckBox::RenderText(TextScreen& screen) { screen.Line((checked_ ? u"[x] " : u"[ ] ") + Text()); }

}  // namespace platform
