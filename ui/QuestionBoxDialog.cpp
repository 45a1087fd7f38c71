#include "ui/QuestionBoxDialog.h"

#include "model/RegistryKey.h"
#include "platform/controls/MessageBox.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/storage/Registry.h"
#include "platform/windowing/TextScreen.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "resources/SoftKeyBarIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace ferrolind {

namespace {

constexpr std::u16string_view kSkinKey = u"Software\\Microsoft\\Shell\\Ziz\\:QuestionBox";
constexpr platform::Color kDefaultTransparent = 0xFF00FF;

// The system font for the question, and the same at 18 points in bold for the heading.
constexpr platform::FontSpec kQuestionFont{9, false};
constexpr platform::FontSpec kHeadingFont{18, true};
constexpr platform::Rect kHeadingRect{5, 5, 171, 40};
constexpr platform::Rect kQuestionRect{5, 41, 171, 150};

}  // namespace

QuestionBoxDialog::QuestionBoxDialog(std::u16string question, bool& yesToAll, bool& noToAll)
    : PhoneDialog(kDlgQuestionBox, kBarQuestionBox, FailureReports::None),
      question_(std::move(question)),
      yesToAll_(yesToAll),
      noToAll_(noToAll) {}

int QuestionBoxDialog::Ask(platform::Hwnd owner, std::u16string question, bool& yesToAll, bool& noToAll) {
  if (!ActiveResources().Dialog(kDlgQuestionBox)) {
    // Asking without the "all" answers is still better than overwriting unasked.
    return platform::MessageBox(owner, question, LoadString(kStrConfirmCaption),
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES
               ? kYes
               : kNo;
  }
  QuestionBoxDialog dialog(std::move(question), yesToAll, noToAll);
  // Only a yes is a yes: Back closes the box without an answer, and backing out of an
  // overwrite must not overwrite.
  return dialog.RunModal(owner) == kYes ? kYes : kNo;
}

platform::LResult QuestionBoxDialog::OnInitDialog() {
  if (!InitPhoneDialog()) return 0;
  heading_ = LoadString(kStrConfirmCaption);
  SetText(heading_);

  RegistryKey key;
  key.Open(platform::kLocalMachine, kSkinKey);
  const std::u16string file = key.QueryString(u"BKBitmapFile", u"");
  // A missing or undecodable picture leaves the question without a background.
  if (!file.empty()) background_.LoadFromFile(file);
  transparent_ = key.QueryDword(u"BKBitmapTransparent", kDefaultTransparent);
  return 1;
}

bool QuestionBoxDialog::OnCommand(std::uint32_t id, std::uint32_t, platform::LParam) {
  switch (id) {
    case kCmdAnswerYes: EndWith(kYes); return true;
    case kCmdAnswerYesToAll:
      yesToAll_ = true;
      EndWith(kYes);
      return true;
    case kCmdAnswerNo: EndWith(kNo); return true;
    case kCmdAnswerNoToAll:
      noToAll_ = true;
      EndWith(kNo);
      return true;
    default: return false;
  }
}

void QuestionBoxDialog::Paint(platform::Canvas& canvas) {
  PhoneDialog::Paint(canvas);
  const platform::Rect client = ClientRect();
  if (background_.IsLoaded()) {
    background_.DrawTransparent(canvas, client.right - background_.Width(),
                                client.bottom - background_.Height(), -1, -1, transparent_);
  }
  canvas.DrawTextInRect(question_, kQuestionRect, kQuestionFont, platform::kColorText,
                        platform::kTextLeft | platform::kTextWordBreak);
  canvas.DrawTextInRect(heading_, kHeadingRect, kHeadingFont, platform::kColorHighlight, platform::kTextLeft);
}

void QuestionBoxDialog::RenderText(platform::TextScreen& screen) {
  screen.Line(heading_);
  std::u16string_view rest = question_;
  for (auto end = rest.find(u'\n'); end != std::u16string_view::npos; end = rest.find(u'\n')) {
    screen.Line(rest.substr(0, end));
    rest = rest.substr(end + 1);
  }
  screen.Line(rest);
}

}  // namespace ferrolind
