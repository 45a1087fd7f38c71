#include "platform/controls/ListView.h"
#include "platform/windowing/Window.h"
#include "resources/ControlIds.h"
#include "resources/DialogIds.h"
#include "resources/cs/CzechTables.h"

// clang-format off
namespace ferrolind::cs {

// Coordinates are pixels of the 176 x 182 work area that a full-screen dialog fills.
std::map<std::uint32_t, platform::DialogTemplate> Dialogs() {
  std::map<std::uint32_t, platform::DialogTemplate> dialogs;

  dialogs[kDlgAbout] = {
      u"O aplikaci",
      {0, 0, 176, 182},
      0,
      {
          {kCtlAboutProgram, std::u16string(platform::kClassStatic), u"Ferrolind",
           {4, 10, 172, 30}, 0},
          {kCtlAboutVersion, std::u16string(platform::kClassStatic), u"Verze 0.1",
           {4, 32, 172, 48}, 0},
          {kCtlAboutCredit, std::u16string(platform::kClassStatic),
           u"Ferrolind 0.1 — správce souborů pro telefony s klávesnicí",
           {4, 60, 172, 110}, 0},
          {kCtlAboutRights, std::u16string(platform::kClassStatic),
           u"© Autoři Ferrolindu. Všechna práva vyhrazena.", {4, 120, 172, 160}, 0},
      },
  };

  // Title and prompt are replaced by mode when the dialog starts.
  dialogs[kDlgName] = {
      u"New file/folder",
      {0, 0, 176, 180},
      0,
      {
          {kCtlNamePrompt, std::u16string(platform::kClassStatic), u"Jméno souboru/složky",
           {4, 6, 172, 20}, 0},
          {kCtlNameEdit, std::u16string(platform::kClassEdit), u"", {4, 24, 172, 42},
           platform::WS_TABSTOP},
          {kCtlNameTip, std::u16string(platform::kClassStatic),
           u"Tip: následující znaky nejsou povoleny v souboru nebo jménech složky: "
           u": / : * ? \" < > |",
           {4, 54, 172, 110}, 0},
      },
  };

  dialogs[kDlgDeleteSelection] = {
      u"Vymazat...",
      {0, 0, 176, 180},
      0,
      {
          {kCtlDeleteWarning, std::u16string(platform::kClassStatic),
           u"Všechny soubory a složky v seznamu dole budou vymazány.", {4, 2, 172, 44}, 0},
          {kCtlDeleteCheckHint, std::u16string(platform::kClassStatic),
           u"Popořádně si to zkontrolujte než potvrdíte smazání!", {4, 46, 172, 74}, 0},
          {kCtlDeleteList, std::u16string(platform::kClassListView), u"", {0, 78, 176, 180},
           platform::WS_TABSTOP | platform::LVS_REPORT | platform::LVS_SINGLESEL |
               platform::LVS_SHOWSELALWAYS},
      },
  };

  // The question box paints everything itself; the title becomes string 37 at start.
  dialogs[kDlgQuestionBox] = {u"Confirm", {0, 0, 176, 182}, 0, {}};

  return dialogs;
}

}  // namespace ferrolind::cs
// clang-format on
