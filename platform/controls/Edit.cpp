#include "platform/controls/Edit.h"

#include <algorithm>
#include <utility>

#include "platform/base/Keys.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace platform {

namespace {

constexpr int kPadding = 3;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// Whether `p` lies between the two halves of a character beyond the BMP.
bool SplitsPair(std::u16string_view text, std::size_t p) {
  return p > 0 && p < text.size() && IsHighSurrogate(text[p - 1]) && IsLowSurrogate(text[p]);
}

// Positions only ever fall between whole characters (code points).
std::size_t Before(std::u16string_view text, std::size_t p) {
  if (p == 0) return 0;
  --p;
  return SplitsPair(text, p) ? p - 1 : p;
}

std::size_t After(std::u16string_view text, std::size_t p) {
  if (p >= text.size()) return text.size();
  ++p;
  return SplitsPair(text, p) ? p + 1 : p;
}

}  // namespace

void Edit::Notify(std::uint32_t code) {
  if (Parent() == kNoWindow || Handle() == kNoWindow) return;
  Screen().SendMessage(Parent(), WM_COMMAND, MakeLong(Id(), code), static_cast<LParam>(Handle()));
}

void Edit::SetSel(std::ptrdiff_t start, std::ptrdiff_t end) {
  const std::u16string& text = Text();
  auto clamp = [&text](std::ptrdiff_t p) {
    const std::size_t at = p < 0 ? text.size() : std::min(static_cast<std::size_t>(p), text.size());
    return SplitsPair(text, at) ? at - 1 : at;
  };
  anchor_ = clamp(start);
  caret_ = clamp(end);
  Screen().Invalidate();
}

std::u16string Edit::SelectedText() const { return Text().substr(SelStart(), SelEnd() - SelStart()); }

void Edit::SetLimitText(std::size_t limit) { limit_ = limit == 0 ? kDefaultLimit : limit; }

void Edit::SetReadOnly(bool readOnly) {
  SetStyle(readOnly ? Style() | ES_READONLY : Style() & ~ES_READONLY);
  Screen().Invalidate();
}

bool Edit::IsReadOnly() const { return (Style() & ES_READONLY) != 0; }

void Edit::ReplaceSel(std::u16string_view text) {
  const std::size_t start = SelStart();
  std::u16string value = Text();
  value.erase(start, SelEnd() - start);
  const std::size_t room = limit_ > value.size() ? limit_ - value.size() : 0;
  const bool cut = text.size() > room;
  if (cut) text = text.substr(0, SplitsPair(text, room) ? room - 1 : room);
  value.insert(start, text);
  // Through the base so the caret is placed here, not at the end.
  DefaultProc(WM_SETTEXT, 0, reinterpret_cast<LParam>(value.c_str()));
  anchor_ = caret_ = start + text.size();
  Notify(EN_CHANGE);
  if (cut) Notify(EN_MAXTEXT);
}

void Edit::Insert(std::u16string_view text) {
  if (IsReadOnly()) return;
  const std::size_t after = Text().size() - (SelEnd() - SelStart()) + text.size();
  if (after > limit_) {
    Notify(EN_MAXTEXT);
    return;
  }
  ReplaceSel(text);
}

void Edit::DeleteBack() {
  if (IsReadOnly()) return;
  if (anchor_ == caret_) {
    if (caret_ == 0) return;
    anchor_ = Before(Text(), caret_);
  }
  ReplaceSel(u"");
}

void Edit::MoveCaret(std::size_t to) {
  const std::u16string& text = Text();
  std::size_t at = std::min(to, text.size());
  if (SplitsPair(text, at)) --at;
  anchor_ = caret_ = at;
  Screen().Invalidate();
}

LResult Edit::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_CREATE: anchor_ = caret_ = Text().size(); return 0;
    case WM_SETTEXT: {
      const LResult result = DefaultProc(message, wParam, lParam);
      anchor_ = caret_ = Text().size();
      Notify(EN_CHANGE);
      return result;
    }
    case WM_CHAR: {
      const char16_t c = static_cast<char16_t>(wParam);
      // A character beyond the BMP comes as two messages and goes in whole or not at
      // all; a half without its other half is dropped.
      const char16_t high = std::exchange(pendingHigh_, 0);
      if (IsHighSurrogate(c)) {
        pendingHigh_ = c;
      } else if (IsLowSurrogate(c)) {
        if (high && !(Style() & ES_NUMBER)) {
          const char16_t pair[] = {high, c};
          Insert(std::u16string_view(pair, 2));
        }
      } else if (c == 0x08) {
        DeleteBack();
      } else if (c >= 0x20 && c != 0x7F && (!(Style() & ES_NUMBER) || (c >= u'0' && c <= u'9'))) {
        Insert(std::u16string_view(&c, 1));
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_LEFT) {
        MoveCaret(anchor_ != caret_ ? SelStart() : Before(Text(), caret_));
      } else if (wParam == VK_RIGHT) {
        MoveCaret(anchor_ != caret_ ? SelEnd() : After(Text(), caret_));
      }
      return 0;
    case WM_HOTKEY:
      // The Back key forwarded by the dialog; only its press, not its release.
      if (HiWord(static_cast<std::uintptr_t>(lParam)) == VK_TBACK &&
          (LoWord(static_cast<std::uintptr_t>(lParam)) & 0x1000) == 0)
        DeleteBack();
      return 0;
    case WM_SETFOCUS:
      Screen().Invalidate();
      Notify(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Screen().Invalidate();
      Notify(EN_KILLFOCUS);
      return 0;
    case EM_GETSEL:
      return static_cast<LResult>(
          MakeLong(static_cast<std::uint32_t>(SelStart()), static_cast<std::uint32_t>(SelEnd())));
    case EM_SETSEL:
      SetSel(static_cast<std::ptrdiff_t>(wParam), static_cast<std::ptrdiff_t>(lParam));
      return 0;
    case EM_REPLACESEL: ReplaceSel(lParam ? reinterpret_cast<const char16_t*>(lParam) : u""); return 0;
    case EM_LIMITTEXT: SetLimitText(wParam); return 0;
    case EM_SETREADONLY: SetReadOnly(wParam != 0); return 1;
    default: return DefaultProc(message, wParam, lParam);
  }
}

void Edit::Paint(Canvas& canvas) {
  const Rect client = ClientRect();
  const bool focused = HasFocus();
  canvas.FillRect(client, IsReadOnly() || !IsEnabled() ? 0xEEEEEE : kColorWindow);
  canvas.FrameRect(client, focused ? kColorHighlight : kColorFrame);
  if (focused) canvas.FrameRect({1, 1, client.right - 1, client.bottom - 1}, kColorHighlight);

  const std::u16string& text = Text();
  const int room = std::max(1, client.Width() - 2 * kPadding);
  // Keep the caret inside the field.
  const int caretX = canvas.TextWidth(std::u16string_view(text).substr(0, caret_), kControlFont);
  if (caretX - scroll_ > room - 1) scroll_ = caretX - room + 1;
  if (caretX < scroll_) scroll_ = caretX;
  scroll_ = std::max(0, std::min(scroll_, std::max(0, canvas.TextWidth(text, kControlFont) - room + 1)));

  Canvas::State state(canvas);
  canvas.EnterArea({kPadding, 2, client.right - kPadding, client.bottom - 2});
  const int lineHeight = canvas.LineHeight(kControlFont);
  const int y = (client.Height() - 4 - lineHeight) / 2;
  const Color color = IsEnabled() ? kColorText : kColorGrayText;
  canvas.DrawText(text, {-scroll_, y}, kControlFont, color);
  if (focused && anchor_ != caret_) {
    const std::u16string_view view(text);
    const int x0 = canvas.TextWidth(view.substr(0, SelStart()), kControlFont) - scroll_;
    const int x1 = canvas.TextWidth(view.substr(0, SelEnd()), kControlFont) - scroll_;
    canvas.FillRect({x0, y, x1, y + lineHeight}, kColorHighlight);
    canvas.DrawText(view.substr(SelStart(), SelEnd() - SelStart()), {x0, y}, kControlFont,
                    kColorHighlightText);
  }
  if (focused) canvas.FillRect({caretX - scroll_, y, caretX - scroll_ + 1, y + lineHeight}, kColorText);
}

void Edit::RenderText(TextScreen& screen) {
  std::u16string line = u"[";
  const std::u16string& text = Text();
  if (!HasFocus()) {
    line += text;
  } else {
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (anchor_ != caret_ && i == SelStart()) line += caret_ == SelStart() ? u"|{" : u"{";
      if (anchor_ != caret_ && i == SelEnd()) line += caret_ == SelEnd() ? u"}|" : u"}";
      if (anchor_ == caret_ && i == caret_) line += u"|";
      if (i < text.size()) line += text[i];
    }
  }
  line += u"]";
  screen.Line(line);
}

}  // namespace platform
