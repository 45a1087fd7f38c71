#pragma once

#include "platform/controls/SoftKeyBarRecord.h"
#include "platform/windowing/ModuleResources.h"
#include "support/TestResources.h"

namespace platform {

// A small menu resource and soft-key bar records in the shape of the program's: menu 2
// with a "file" popup (a submenu, a separator, a shortcut, a greyed item) and an "edit"
// popup (shortcuts, a submenu, a checked item).
inline MenuTemplate TestMenu() {
  MenuItemTemplate file{0, u"Soubor", kMenuPopup, {}};
  file.items = {
      {0, u"Otevřít", kMenuPopup, {{40011, u"Otevřít", 0, {}}, {40043, u"Otevřít s...", 0, {}}}},
      {0, u"", kMenuSeparator, {}},
      {40013, u"Vlastnosti...\t5", 0, {}},
      {40050, u"Šedá", kMenuGrayed, {}},
      {40001, u"Zavřít", 0, {}},
  };
  MenuItemTemplate edit{0, u"Editovat", kMenuPopup, {}};
  edit.items = {
      {40021, u"Vybraná položka\t*", 0, {}},
      {40020, u"Výběr\t#", 0, {}},
      {0, u"Výběr", kMenuPopup, {{40003, u"Vyjmout výběr\t1", 0, {}}, {40010, u"Kopírovat výběr\t2", 0, {}}}},
      {40042, u"Tučný výběr", kMenuChecked, {}},
  };
  return MenuTemplate{{file, edit}};
}

inline SoftKeyBarRecord::Button BarButton(std::uint16_t command, std::uint16_t caption,
                                          std::uint16_t popup = SoftKeyBarRecord::kNoPopup) {
  SoftKeyBarRecord::Button b;
  b.command = command;
  b.captionId = caption;
  b.popupIndex = popup;
  b.style = popup == SoftKeyBarRecord::kNoPopup ? 16 : 24;
  return b;
}

// Bar 1: two popups; bar 2: two plain commands; bar 3: one command.
inline testing_support::TestResources TestBarResources() {
  testing_support::TestResources r;
  r.strings = {{6, u"Soubor"}, {7, u"Editovat"}, {42, u"Ano"}, {43, u"Zavřít"}, {59, u"Zavřít"}};
  r.menus[2] = TestMenu();
  r.rcdata[1] = SoftKeyBarRecord{2, {BarButton(3, 6, 0), BarButton(5, 7, 1)}}.Serialize();
  r.rcdata[2] = SoftKeyBarRecord{2, {BarButton(1, 42), BarButton(7, 43)}}.Serialize();
  r.rcdata[3] = SoftKeyBarRecord{2, {BarButton(7, 59)}}.Serialize();
  return r;
}

}  // namespace platform
