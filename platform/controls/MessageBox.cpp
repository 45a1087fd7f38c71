#include "platform/controls/MessageBox.h"

#include <string>

#include "platform/base/Keys.h"
#include "platform/base/PlatformLanguage.h"
#include "platform/controls/SoftKeyBar.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"
#include "platform/windowing/Window.h"

namespace platform {

namespace {

constexpr int kIconSize = 24;
constexpr Color kStopColor = 0xC81E1E;
constexpr Color kQuestionColor = 0x2A5BB8;
constexpr Color kWarningColor = 0xE0A000;

// A filled disc, row by row.
void FillDisc(Canvas& canvas, int left, int top, int size, Color color) {
  const int r2 = size * size / 4;
  for (int y = 0; y < size; ++y) {
    const int dy = 2 * y - size + 1;
    int half = 0;
    while ((2 * half + 1) * (2 * half + 1) + dy * dy <= 4 * r2) ++half;
    canvas.FillRect({left + size / 2 - half, top + y, left + size / 2 + half, top + y + 1}, color);
  }
}

class MessageBoxWindow : public Window {
 public:
  MessageBoxWindow(std::u16string text, std::uint32_t flags) : text_(std::move(text)), flags_(flags) {}

  bool YesNo() const { return (flags_ & MB_TYPEMASK) == MB_YESNO; }
  int Answer() const { return answer_; }

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    switch (message) {
      case WM_KEYDOWN:
        if (wParam == VK_RETURN) answer_ = YesNo() ? IDYES : IDOK;
        return 0;
      case WM_COMMAND:
        switch (LoWord(wParam)) {
          case IDOK: answer_ = IDOK; break;
          case IDYES: answer_ = IDYES; break;
          case IDNO: answer_ = IDNO; break;
          case IDCANCEL: answer_ = YesNo() ? IDNO : IDOK; break;
          default: break;
        }
        return 0;
      default: return DefaultProc(message, wParam, lParam);
    }
  }

  void Paint(Canvas& canvas) override {
    const Rect client = ClientRect();
    canvas.FillRect(client, kColorWindow);
    int textLeft = 6;
    if (const std::uint32_t icon = flags_ & MB_ICONMASK; icon != 0) {
      PaintIcon(canvas, icon, 6, 8);
      textLeft = 6 + kIconSize + 6;
    }
    canvas.DrawTextInRect(text_, {textLeft, 8, client.right - 6, client.bottom - 4}, kControlFont, kColorText,
                          kTextLeft | kTextWordBreak);
  }

  void RenderText(TextScreen& screen) override {
    std::u16string head;
    switch (flags_ & MB_ICONMASK) {
      case MB_ICONSTOP:
      case MB_ICONEXCLAMATION: head = u"(!) "; break;
      case MB_ICONQUESTION: head = u"(?) "; break;
      case MB_ICONINFORMATION: head = u"(i) "; break;
      default: break;
    }
    screen.Line(head + Text());
    std::u16string_view rest(text_);
    for (;;) {
      const std::size_t end = rest.find(u'\n');
      std::u16string_view line = rest.substr(0, end);
      if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
      screen.Line(line);
      if (end == std::u16string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }

 private:
  static void PaintIcon(Canvas& canvas, std::uint32_t icon, int x, int y) {
    const FontSpec glyphFont{12, true};
    switch (icon) {
      case MB_ICONSTOP: {
        FillDisc(canvas, x, y, kIconSize, kStopColor);
        for (int t = -1; t <= 1; ++t) {
          canvas.Line({x + 7 + t, y + 7}, {x + 16 + t, y + 16}, kColorWindow);
          canvas.Line({x + 16 + t, y + 7}, {x + 7 + t, y + 16}, kColorWindow);
        }
        break;
      }
      case MB_ICONEXCLAMATION:
        FillDisc(canvas, x, y, kIconSize, kWarningColor);
        canvas.DrawTextInRect(u"!", {x, y, x + kIconSize, y + kIconSize}, glyphFont, kColorText,
                              kTextCenter | kTextVCenter);
        break;
      default:
        FillDisc(canvas, x, y, kIconSize, kQuestionColor);
        canvas.DrawTextInRect(icon == MB_ICONQUESTION ? u"?" : u"i", {x, y, x + kIconSize, y + kIconSize},
                              glyphFont, kColorWindow, kTextCenter | kTextVCenter);
        break;
    }
  }

  std::u16string text_;
  std::uint32_t flags_;
  int answer_ = 0;
};

}  // namespace

int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, std::uint32_t flags) {
  Desktop& desktop = Screen();
  MessageBoxWindow box{std::u16string(text), flags};
  const int fallback = box.YesNo() ? IDNO : IDOK;
  const Hwnd previousFocus = desktop.Focus();
  Window* ownerWindow = desktop.Find(owner);
  const bool ownerWasEnabled = ownerWindow && ownerWindow->IsEnabled();
  if (!box.Create(kNoWindow, u"MessageBox", caption, WS_VISIBLE, kWorkArea, 0)) return fallback;
  std::vector<SoftKeyButton> buttons;
  if (box.YesNo()) {
    buttons.push_back({IDYES, std::u16string(PlatformString(PlatformText::Yes))});
    buttons.push_back({IDNO, std::u16string(PlatformString(PlatformText::No))});
  } else {
    buttons.push_back({IDOK, std::u16string(PlatformString(PlatformText::Ok))});
  }
  CreateSoftKeyBar(box.Handle(), std::move(buttons));
  if (ownerWasEnabled) ownerWindow->Enable(false);
  desktop.SetActiveWindow(box.Handle());
  desktop.SetFocus(box.Handle());

  const Hwnd self = box.Handle();
  desktop.RunModalLoop([&] { return box.Answer() != 0 || !desktop.IsWindow(self); });
  const int answer = box.Answer() != 0 ? box.Answer() : fallback;

  // The owner may have gone while the box was open.
  if (ownerWasEnabled && desktop.Find(owner) == ownerWindow) ownerWindow->Enable(true);
  if (desktop.IsWindow(self)) desktop.DestroyWindow(self);
  if (desktop.IsWindow(previousFocus)) desktop.SetFocus(previousFocus);
  return answer;
}

}  // namespace platform
