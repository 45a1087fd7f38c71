#include "platform/controls/ListView.h"
#include "platform/windowing/Window.h"
#include "resources/ControlIds.h"
#include "resources/DialogIds.h"
#include "resources/it/ItalianTables.h"

// clang-format off
namespace ferrolind::it {

// Coordinates are pixels of the 176 x 182 work area that a full-screen dialog fills.
std::map<std::uint32_t, platform::DialogTemplate> Dialogs() {
  std::map<std::uint32_t, platform::DialogTemplate> dialogs;

  dialogs[kDlgAbout] = {
      u"Informazioni",
      {0, 0, 176, 182},
      0,
      {
          {kCtlAboutProgram, std::u16string(platform::kClassStatic), u"Ferrolind",
           {4, 10, 172, 30}, 0},
          {kCtlAboutVersion, std::u16string(platform::kClassStatic), u"Versione 0.1",
           {4, 32, 172, 48}, 0},
          {kCtlAboutCredit, std::u16string(platform::kClassStatic),
           u"Ferrolind 0.1 — gestore di file per telefoni con tastiera",
           {4, 60, 172, 110}, 0},
          {kCtlAboutRights, std::u16string(platform::kClassStatic),
           u"© Gli autori di Ferrolind. Tutti i diritti riservati.", {4, 120, 172, 160}, 0},
      },
  };

  // Title and prompt are replaced by mode when the dialog starts.
  dialogs[kDlgName] = {
      u"Nuovo file/cartella",
      {0, 0, 176, 180},
      0,
      {
          {kCtlNamePrompt, std::u16string(platform::kClassStatic), u"Nome del file/cartella",
           {4, 6, 172, 20}, 0},
          {kCtlNameEdit, std::u16string(platform::kClassEdit), u"", {4, 24, 172, 42},
           platform::WS_TABSTOP},
          {kCtlNameTip, std::u16string(platform::kClassStatic),
           u"Suggerimento: i seguenti caratteri non sono ammessi nei nomi di file o cartelle: "
           u": / : * ? \" < > |",
           {4, 54, 172, 110}, 0},
      },
  };

  dialogs[kDlgDeleteSelection] = {
      u"Elimina...",
      {0, 0, 176, 180},
      0,
      {
          {kCtlDeleteWarning, std::u16string(platform::kClassStatic),
           u"Tutti i file e le cartelle dell'elenco qui sotto saranno eliminati.",
           {4, 2, 172, 44}, 0},
          {kCtlDeleteCheckHint, std::u16string(platform::kClassStatic),
           u"Controllate con cura prima di confermare l'eliminazione!", {4, 46, 172, 74}, 0},
          {kCtlDeleteList, std::u16string(platform::kClassListView), u"", {0, 78, 176, 180},
           platform::WS_TABSTOP | platform::LVS_REPORT | platform::LVS_SINGLESEL |
               platform::LVS_SHOWSELALWAYS},
      },
  };

  return dialogs;
}

}  // namespace ferrolind::it
// clang-format on
