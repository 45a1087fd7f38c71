#pragma once

#include <string>
#include <string_view>

#include "ui/PhoneDialog.h"

namespace ferrolind {

// Asks for one file or folder name, for new file, new folder and rename. It refuses to
// close on an empty name or one holding a character the file system forbids. Ends with 1
// and the name in Name() when confirmed, 7 when closed.
class NameDialog : public PhoneDialog {
 public:
  // `isFile` picks the file or folder texts, `isNew` new or rename; `name` is the
  // initial text of the edit field.
  NameDialog(bool isFile, bool isNew, std::u16string name);

  const std::u16string& Name() const { return name_; }
  bool IsFile() const { return isFile_; }
  bool IsNew() const { return isNew_; }

  // False for an empty name or one with \ / : * ? " < > |.
  static bool IsValidName(std::u16string_view name);

 protected:
  platform::LResult OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t notifyCode, platform::LParam lParam) override;
  platform::LResult OnMessage(std::uint32_t message, platform::WParam wParam,
                              platform::LParam lParam) override;

 private:
  // Selects what a user most likely retypes and gives the field the focus.
  void SelectName();

  std::u16string name_;
  bool isFile_;
  bool isNew_;
};

}  // namespace ferrolind
