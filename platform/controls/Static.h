#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/windowing/Window.h"

namespace platform {

// Alignment and layout bits of a static's style.
inline constexpr std::uint32_t SS_LEFT = 0x0000;
inline constexpr std::uint32_t SS_CENTER = 0x0001;
inline constexpr std::uint32_t SS_RIGHT = 0x0002;
inline constexpr std::uint32_t SS_ALIGNMASK = 0x0003;
inline constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0x000C;  // one line, left aligned
inline constexpr std::uint32_t SS_TYPEMASK = 0x001F;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x0200;  // centred vertically

// A text label. The text wraps at word boundaries unless the style is
// SS_LEFTNOWORDWRAP or word wrap is switched off. The background is white unless set
// otherwise (or left unpainted with a transparent background). A label without text
// shows its icon at the top-left corner.
//
// Programs that draw labels of their own derive from it and override PaintBackground
// and PaintContent (Paint calls both, in that order).
//
// Text form: the text, one screen line per line of the text; nothing when empty.
class Static : public Window {
 public:
  void SetFont(const FontSpec& font);
  const FontSpec& Font() const { return font_; }
  void SetTextColor(Color color);
  Color TextColor() const { return textColor_; }
  // The background colour; none leaves what lies behind the label.
  void SetBackground(std::optional<Color> color);
  std::optional<Color> Background() const { return background_; }
  void SetWordWrap(bool wrap);
  bool WordWrap() const;
  void SetIcon(std::shared_ptr<const Bitmap> icon);
  const std::shared_ptr<const Bitmap>& Icon() const { return icon_; }

  // The kText* layout flags the style asks for.
  std::uint32_t TextFlags() const;

  void Paint(Canvas& canvas) override;
  void RenderText(TextScreen& screen) override;

 protected:
  virtual void PaintBackground(Canvas& canvas);
  virtual void PaintContent(Canvas& canvas);

 private:
  FontSpec font_{9, false};
  Color textColor_ = 0x000000;
  std::optional<Color> background_ = 0xFFFFFF;
  bool wrap_ = true;
  std::shared_ptr<const Bitmap> icon_;
};

}  // namespace platform
