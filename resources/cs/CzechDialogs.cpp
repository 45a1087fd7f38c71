#include "resources/ControlIds.h"
#include "resources/DialogIds.h"
#include "resources/cs/CzechTables.h"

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

  // The question box paints everything itself; the title becomes string 37 at start.
  dialogs[kDlgQuestionBox] = {u"Confirm", {0, 0, 176, 182}, 0, {}};

  return dialogs;
}

}  // namespace ferrolind::cs
