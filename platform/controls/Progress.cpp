#include "platform/controls/Progress.h"

#include <algorithm>
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace platform {

void Progress::SetRange(int minimum, int maximum) {
  min_ = minimum;
  max_ = std::max(minimum, maximum);
  pos_ = std::clamp(pos_, min_, max_);
  Screen().Invalidate();
}

int Progress::SetPos(int position) {
  const int old = pos_;
  pos_ = std::clamp(position, min_, max_);
  if (pos_ != old) Screen().Invalidate();
  return old;
}

int Progress::StepIt() {
  const int old = pos_;
  // Stepping past the end starts over, as the phone's bar does.
  int next = pos_ + step_;
  if (next > max_) next = min_ + (next - max_);
  SetPos(next);
  return old;
}

int Progress::Percent() const {
  if (max_ == min_) return 0;
  return static_cast<int>((static_cast<long long>(pos_ - min_) * 100) / (max_ - min_));
}

LResult Progress::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case PBM_SETRANGE: {
      const LResult old =
          static_cast<LResult>(MakeLong(static_cast<std::uint32_t>(min_), static_cast<std::uint32_t>(max_)));
      SetRange(static_cast<int>(LoWord(static_cast<std::uintptr_t>(lParam))),
               static_cast<int>(HiWord(static_cast<std::uintptr_t>(lParam))));
      return old;
    }
    case PBM_SETRANGE32: SetRange(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case PBM_SETPOS: return SetPos(static_cast<int>(wParam));
    case PBM_DELTAPOS: return DeltaPos(static_cast<int>(wParam));
    case PBM_SETSTEP: {
      const int old = step_;
      SetStep(static_cast<int>(wParam));
      return old;
    }
    case PBM_STEPIT: return StepIt();
    case PBM_GETPOS: return pos_;
    default: return DefaultProc(message, wParam, lParam);
  }
}

void Progress::Paint(Canvas& canvas) {
  const Rect client = ClientRect();
  canvas.FillRect(client, kColorWindow);
  canvas.FrameRect(client, kColorFrame);
  const int inner = client.Width() - 4;
  const int filled =
      max_ == min_ ? 0 : static_cast<int>(static_cast<long long>(inner) * (pos_ - min_) / (max_ - min_));
  canvas.FillRect({2, 2, 2 + filled, client.bottom - 2}, kColorHighlight);
}

void Progress::RenderText(TextScreen& screen) {
  const int percent = Percent();
  const int cells = percent / 10;
  std::u16string line = u"[" + std::u16string(static_cast<std::size_t>(cells), u'#') +
                        std::u16string(static_cast<std::size_t>(10 - cells), u' ') + u"] ";
  for (char c : std::to_string(percent)) line += static_cast<char16_t>(c);
  line += u"%";
  screen.Line(line);
}

}  // namespace platform
