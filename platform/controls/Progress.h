#pragma once

#include <cstdint>

#include "platform/windowing/Window.h"

namespace platform {

// Messages of the progress bar, for callers on other threads (Desktop::SendMessage).
inline constexpr std::uint32_t PBM_SETRANGE =
    WM_USER + 1;                                          // lParam MakeLong(min, max); answers the old range
inline constexpr std::uint32_t PBM_SETPOS = WM_USER + 2;  // wParam the position; answers the old one
inline constexpr std::uint32_t PBM_DELTAPOS = WM_USER + 3;  // wParam the step added; answers the old position
inline constexpr std::uint32_t PBM_SETSTEP = WM_USER + 4;
inline constexpr std::uint32_t PBM_STEPIT = WM_USER + 5;
inline constexpr std::uint32_t PBM_SETRANGE32 = WM_USER + 6;  // wParam min, lParam max
inline constexpr std::uint32_t PBM_GETPOS = WM_USER + 8;

// A progress bar: a position within a range (0 to 100 until set), clamped to it.
// Text form: ten cells and the percentage, "[#####     ] 50%".
class Progress : public Window {
 public:
  void SetRange(int minimum, int maximum);
  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  // Each answers the position before the change.
  int SetPos(int position);
  int DeltaPos(int delta) { return SetPos(pos_ + delta); }
  void SetStep(int step) { step_ = step; }
  int StepIt();
  int Pos() const { return pos_; }
  // The position as a whole percentage of the range (rounded down).
  int Percent() const;

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void Paint(Canvas& canvas) override;
  void RenderText(TextScreen& screen) override;

 private:
  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  int step_ = 10;
};

}  // namespace platform
