#pragma once

#include "model/SelectionSet.h"
#include "ui/PhoneDialog.h"

namespace ferrolind {

// Lists every entry of the selection before they are all deleted. Ends with kDelete
// (the Delete soft key) or kClose. Only Confirmed() may start a deletion: a dialog
// whose set-up failed ends with code 1 as well.
class DeleteSelectionDialog : public PhoneDialog {
 public:
  static constexpr int kDelete = 1;
  static constexpr int kClose = 7;

  // The set must outlive the dialog.
  explicit DeleteSelectionDialog(const SelectionSet& selection);

  // True when the user pressed the Delete soft key.
  bool Confirmed() const { return confirmed_; }

 protected:
  platform::LResult OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t notifyCode, platform::LParam lParam) override;
  platform::LResult OnMessage(std::uint32_t message, platform::WParam wParam,
                              platform::LParam lParam) override;

 private:
  // One row per entry, in the order of the set, the first one selected and focused.
  void FillList();

  const SelectionSet& selection_;
  bool confirmed_ = false;
};

}  // namespace ferrolind
