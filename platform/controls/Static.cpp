#include "platform/controls/Static.h"

#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace platform {

namespace {

void Changed() {
  if (Desktop* desktop = Desktop::Current()) desktop->Invalidate();
}

}  // namespace

void Static::SetFont(const FontSpec& font) {
  font_ = font;
  Changed();
}

void Static::SetTextColor(Color color) {
  textColor_ = color;
  Changed();
}

void Static::SetBackground(std::optional<Color> color) {
  background_ = color;
  Changed();
}

void Static::SetWordWrap(bool wrap) {
  wrap_ = wrap;
  Changed();
}

bool Static::WordWrap() const { return wrap_ && (Style() & SS_TYPEMASK) != SS_LEFTNOWORDWRAP; }

void Static::SetIcon(std::shared_ptr<const Bitmap> icon) {
  icon_ = std::move(icon);
  Changed();
}

std::uint32_t Static::TextFlags() const {
  std::uint32_t flags = kTextLeft;
  const std::uint32_t type = Style() & SS_TYPEMASK;
  if (type == SS_CENTER) flags = kTextCenter;
  if (type == SS_RIGHT) flags = kTextRight;
  if (Style() & SS_CENTERIMAGE) flags |= kTextVCenter;
  if (WordWrap()) flags |= kTextWordBreak;
  return flags;
}

void Static::Paint(Canvas& canvas) {
  PaintBackground(canvas);
  PaintContent(canvas);
}

void Static::PaintBackground(Canvas& canvas) {
  if (background_) canvas.FillRect(ClientRect(), *background_);
}

void Static::PaintContent(Canvas& canvas) {
  if (Text().empty()) {
    if (icon_) canvas.DrawBitmap(*icon_, {0, 0});
    return;
  }
  const Color color = IsEnabled() ? textColor_ : kColorGrayText;
  canvas.DrawTextInRect(Text(), ClientRect(), font_, color, TextFlags());
}

void Static::RenderText(TextScreen& screen) {
  std::u16string_view rest(Text());
  if (rest.empty()) return;
  for (;;) {
    const std::size_t end = rest.find(u'\n');
    std::u16string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    screen.Line(line);
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace platform
