#include "resources/ControlIds.h"
#include "resources/DialogIds.h"
#include "resources/it/ItalianTables.h"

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

  return dialogs;
}

}  // namespace ferrolind::it
