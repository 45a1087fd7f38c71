#include "fileops/DeleteSelectionDialog.h"

#include "platform/Desktop.h"
#include "resources/ControlIds.h"
#include "resources/DialogIds.h"
#include "resources/SoftKeyBarIds.h"

namespace ferrolind {

DeleteSelectionDialog::DeleteSelectionDialog(const SelectionSet& selection)
    : PhoneDialog(kDlgDeleteSelection, kBarDelete, FailureReports::SoftKeyBarOnly),
      selection_(selection) {}

platform::LResult DeleteSelectionDialog::OnInitDialog() {
  if (!InitPhoneDialog()) return 0;
  FillList();
  return 0;
}

bool DeleteSelectionDialog::OnCommand(std::uint32_t id, std::uint32_t notifyCode, platform::LParam) {
  if (id != kDelete || notifyCode != 0) return false;
  confirmed_ = true;
  EndWith(kDelete);
  return true;
}

void DeleteSelectionDialog::FillList() {
  // FIXME: the rows need the list control.
  if (platform::Window* list = Item(kCtlDeleteList)) platform::Screen().SetFocus(list->Handle());
}

}  // namespace ferrolind
