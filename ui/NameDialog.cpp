#include "ui/NameDialog.h"

#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "platform/windowing/Desktop.h"
#include "resources/ControlIds.h"
#include "resources/DialogIds.h"
#include "resources/SoftKeyBarIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace ferrolind {

namespace {
// In the order the file system's rules list them.
constexpr std::u16string_view kForbidden = u"\\/:*?\"<>|";
// A three-letter extension and its dot stay out of the selection of a file name.
constexpr std::size_t kExtensionLength = 4;
}  // namespace

NameDialog::NameDialog(bool isFile, bool isNew, std::u16string name)
    : PhoneDialog(kDlgName, kBarAcceptClose, FailureReports::None),
      name_(std::move(name)),
      isFile_(isFile),
      isNew_(isNew) {}

bool NameDialog::IsValidName(std::u16string_view name) {
  return !name.empty() && name.find_first_of(kForbidden) == std::u16string_view::npos;
}

platform::LResult NameDialog::OnInitDialog() {
  if (!InitPhoneDialog()) return 0;
  OverrideBackKey();

  std::uint32_t title;
  std::uint32_t prompt;
  if (isNew_) {
    title = isFile_ ? kStrNewFileTitle : kStrNewFolderTitle;
    prompt = isFile_ ? kStrNewFilePrompt : kStrNewFolderPrompt;
  } else {
    title = isFile_ ? kStrRenameFileTitle : kStrRenameFolderTitle;
    prompt = isFile_ ? kStrRenameFilePrompt : kStrRenameFolderPrompt;
  }
  SetText(LoadString(title));
  if (platform::Window* label = Item(kCtlNamePrompt)) label->SetText(LoadString(prompt));
  if (auto* edit = ItemAs<platform::Edit>(kCtlNameEdit)) edit->SetText(name_);
  SelectName();
  // The focus is set here, so the dialog must not move it to its first control.
  return 0;
}

void NameDialog::SelectName() {
  auto* edit = ItemAs<platform::Edit>(kCtlNameEdit);
  if (!edit) return;
  const std::size_t length = edit->Text().size();
  // A file name too short to carry an extension is selected whole, as a folder's is:
  // there is no extension to keep.
  if (isFile_ && length >= kExtensionLength)
    edit->SetSel(0, static_cast<std::ptrdiff_t>(length - kExtensionLength));
  else
    edit->SelectAll();
  platform::Screen().SetFocus(edit->Handle());
}

bool NameDialog::OnCommand(std::uint32_t id, std::uint32_t notifyCode, platform::LParam) {
  if (id != 1 || notifyCode != 0) return false;
  if (auto* edit = ItemAs<platform::Edit>(kCtlNameEdit)) name_ = edit->Text();
  if (!IsValidName(name_)) {
    platform::MessageBox(Handle(), LoadString(kStrInvalidName), LoadString(kStrErrorCaption),
                         platform::MB_OK | platform::MB_ICONSTOP);
    SelectName();
    return true;
  }
  EndWith(1);
  return true;
}

platform::LResult NameDialog::OnMessage(std::uint32_t message, platform::WParam wParam,
                                        platform::LParam lParam) {
  if (message == platform::WM_HOTKEY) return ForwardBackKey(wParam, lParam);
  return PhoneDialog::OnMessage(message, wParam, lParam);
}

}  // namespace ferrolind
