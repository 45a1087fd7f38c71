#include "fileops/DeleteSelectionDialog.h"

#include "platform/controls/ListView.h"
#include "platform/windowing/Desktop.h"
#include "resources/ControlIds.h"
#include "resources/DialogIds.h"
#include "resources/SoftKeyBarIds.h"

namespace ferrolind {

namespace {
constexpr int kColumnWidth = 500;
}  // namespace

DeleteSelectionDialog::DeleteSelectionDialog(const SelectionSet& selection)
    : PhoneDialog(kDlgDeleteSelection, kBarDelete, FailureReports::SoftKeyBarOnly), selection_(selection) {}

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
  auto* list = ItemAs<platform::ListView>(kCtlDeleteList);
  if (!list) return;
  // Wider than the screen: long paths can be read by scrolling sideways.
  list->InsertColumn(0, {u"", kColumnWidth});
  for (const SelectionEntry& entry : selection_.Entries()) list->InsertItem({platform::kListEnd, entry.path});
  if (list->Count() > 0) {
    list->SelectItem(0);
    list->EnsureVisible(0);
  }
  platform::Screen().SetFocus(list->Handle());
}

platform::LResult DeleteSelectionDialog::OnMessage(std::uint32_t message, platform::WParam wParam,
                                                   platform::LParam lParam) {
  // The action key on the list would confirm the dialog; only the Delete soft key may.
  if (message == platform::WM_NOTIFY && lParam) {
    const auto& header = *reinterpret_cast<const platform::NotifyHeader*>(lParam);
    if (header.idFrom == kCtlDeleteList && header.code == platform::NM_RETURN) return 1;
  }
  return PhoneDialog::OnMessage(message, wParam, lParam);
}

}  // namespace ferrolind
