#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/Bitmap.h"
#include "ui/PhoneDialog.h"
#include "ui/SkinBitmap.h"

namespace ferrolind {

// The four-answer question: "Ano", "Ano všem", "Ne", "Ne všem" under the two soft keys.
// It ends with 6 (yes) or 7 (no); the "all" answers also set the caller's flag, which
// the caller keeps over its whole list of items and checks before asking again. The
// dialog paints its heading, the question and an optional background picture that the
// registry names (HKEY_LOCAL_MACHINE "Software\Microsoft\Shell\Ziz\:QuestionBox").
class QuestionBoxDialog : public PhoneDialog {
 public:
  static constexpr int kYes = 6;
  static constexpr int kNo = 7;

  QuestionBoxDialog(std::u16string question, bool& yesToAll, bool& noToAll);

  // Asks `question` over `owner`. Where the active resources have no question box (the
  // Italian set), a Yes/No message box asks instead, without the "all" answers. The end
  // code: 6 yes, 7 no, or whatever else ended the dialog.
  static int Ask(platform::Hwnd owner, std::u16string question, bool& yesToAll, bool& noToAll);

  const SkinBitmap& Background() const { return background_; }
  platform::Color TransparentColour() const { return transparent_; }

  void Paint(platform::Canvas& canvas) override;
  // The heading, then the question one line per line of its text (not wrapped, so a
  // phrase can always be found in it).
  void RenderText(platform::TextScreen& screen) override;

 protected:
  platform::LResult OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t notifyCode, platform::LParam lParam) override;

 private:
  std::u16string question_;
  bool& yesToAll_;
  bool& noToAll_;
  std::u16string heading_;
  SkinBitmap background_;
  platform::Color transparent_ = 0xFF00FF;
};

}  // namespace ferrolind
