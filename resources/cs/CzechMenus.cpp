#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/MenuItems.h"
#include "resources/cs/CzechTables.h"

// clang-format off
namespace ferrolind::cs {

// Items start enabled and unchecked: the windows set grey and check marks from their state
// before a menu can be opened. "\t" starts the shortcut column. The parentheses of the
// selection's send entry are part of its text; they tell it apart from the entry above.
std::map<std::uint32_t, platform::MenuTemplate> Menus() {
  std::map<std::uint32_t, platform::MenuTemplate> menus;

  menus[kMenuMain].items = {
      MenuPopup(u"Soubor", {
          MenuPopup(u"Otevřít", {
              MenuCommand(kCmdOpenItem, u"Otevřít"),
              MenuCommand(kCmdOpenWith, u"Otevřít s..."),
              MenuCommand(kCmdRunCommand, u"Spustit..."),
              MenuCommand(kCmdShowFileTypes, u"Správce souborů..."),
          }),
          MenuPopup(u"Nový...", {
              MenuCommand(kCmdNewFile, u"Soubor..."),
              MenuCommand(kCmdNewFolder, u"Složka..."),
          }),
          MenuCommand(kCmdRenameItem, u"Přejmenovat..."),
          MenuPopup(u"Vymazat", {
              MenuCommand(kCmdDeleteCurrentItem, u"Soubor/složka... "),
              MenuCommand(kCmdDeleteSelection, u"Výběr..."),
          }),
          MenuCommand(kCmdShowProperties, u"Vlastnosti...\t5"),
          MenuPopup(u"Poslat/přijmout", {
              MenuCommand(kCmdSendItemByMail, u"Odeslat e-mailem..."),
              MenuCommand(kCmdSendItemIrBt, u"Odeslat přes Ir/Bt..."),
              MenuCommand(kCmdSendSelectionIrBt, u"(Odeslat přes Ir/Bt...)"),
              MenuCommand(kCmdReceiveIr, u"Přijmout z Ir/Bt..."),
          }),
          MenuPopup(u"Zip/Unzip", {
              MenuCommand(kCmdZipSelection, u"Vybrat Zip..."),
              MenuCommand(kCmdZipAndMail, u"Zabalit a poslat..."),
              MenuCommand(kCmdUnzipHere, u"Rozbalit zde"),
              MenuCommand(kCmdUnzipTo, u"Rozbalit do..."),
              MenuCommand(kCmdCheckZipAssociation, u"Associace Zipu"),
          }),
          MenuCommand(kCmdCloseMainWindow, u"Zavřít"),
      }),
      MenuPopup(u"Editovat", {
          MenuCommand(kCmdToggleSelection, u"Vybraná položka\t*"),
          MenuCommand(kCmdClearSelection, u"Výběr\t#"),
          MenuPopup(u"Výběr", {
              MenuCommand(kCmdCutSelection, u"Vyjmout výběr\t1"),
              MenuCommand(kCmdCopySelection, u"Kopírovat výběr\t2"),
              MenuCommand(kCmdPasteSelection, u"Vložit výběr\t3"),
              MenuCommand(kCmdPasteShortcuts, u"Vložit zkratku\t4"),
          }),
          MenuPopup(u"Oblíbené", {
              MenuCommand(kCmdAddFavorite, u"Přidat aktuální soubor/složku"),
              MenuCommand(kCmdGoToFavorites, u"Jít na/Oblíbené\t8"),
          }),
          MenuPopup(u"Prohlížet", {
              MenuCommand(kCmdRefreshFolder, u"Aktualizovat\t6"),
              MenuCommand(kCmdToggleStatusLine, u"Skrýt stavový řádek"),
              MenuCommand(kCmdPageUp, u"Nahoru\t7"),
              MenuCommand(kCmdPageDown, u"Dolu\t9"),
              MenuCommand(kCmdGoToParent, u"Nadřazená složka\t0"),
              MenuCommand(kCmdSortByName, u"Druh podle jména"),
              MenuCommand(kCmdSortByType, u"Druh podle typu"),
              MenuCommand(kCmdShowCheckBoxes, u"Zobrazit se zatržítky"),
              MenuCommand(kCmdShowBoldSelection, u"Tučný výběr"),
          }),
          MenuCommand(kCmdFindFiles, u"Najít..."),
          MenuCommand(kCmdShowAbout, u"O aplikaci..."),
      }),
  };

  menus[kMenuSearchResults].items = {
      MenuPopup(u"Nabídka", {
          MenuCommand(kCmdNewSearch, u"Nové hledání..."),
          MenuCommand(kCmdBackToCriteria, u"Zpět na kritéria..."),
          MenuSeparator(),
          MenuCommand(kCmdRevealResult, u"Odhalit / Otevřít"),
          MenuCommand(kCmdOpenResult, u"Otevřít / Vykonat\tA"),
      }),
  };

  menus[kMenuOpenWith].items = {
      MenuPopup(u"Nabídka", {
          MenuCommand(kCmdAddApplication, u"Přidat do seznamu..."),
          MenuCommand(kCmdRemoveApplication, u"Odstranit ze seznamut..."),
          MenuCommand(kCmdOpenWithInformation, u"Informace..."),
          MenuCommand(kCmdCloseDialog, u"Zavřít"),
      }),
  };

  menus[kMenuFavorites].items = {
      MenuPopup(u"Nabídka", {
          MenuCommand(kCmdFavoriteUp, u"Nahoru"),
          MenuCommand(kCmdFavoriteDown, u"Dolu"),
          MenuCommand(kCmdRemoveFavorite, u"Odstranit ze seznamu..."),
          MenuCommand(kCmdCloseDialog, u"Zavřít"),
      }),
  };

  menus[kMenuFileType].items = {
      MenuPopup(u"Nabídka", {
          MenuCommand(kCmdChangeApplication, u"Změnit aplikaci..."),
          MenuCommand(kCmdChangeIcon, u"Vyměnit ikonu..."),
          MenuSeparator(),
          MenuCommand(kCmdCloseDialog, u"Zavřít"),
      }),
  };

  menus[kMenuFileTypeList].items = {
      MenuPopup(u"Nabídka", {
          MenuCommand(kCmdAddFileType, u"Přidat typ souboru..."),
          MenuCommand(kCmdEditFileType, u"Editovat typ souboru..."),
          MenuCommand(kCmdDeleteFileType, u"Vymazat typ souboru..."),
      }),
  };

  menus[kMenuQuestionBox].items = {
      MenuPopup(u"Yes", {
          MenuCommand(kCmdAnswerYes, u"Ano"),
          MenuCommand(kCmdAnswerYesToAll, u"Ano všem"),
      }),
      MenuPopup(u"Ne", {
          MenuCommand(kCmdAnswerNo, u"Ne"),
          MenuCommand(kCmdAnswerNoToAll, u"Ne všem"),
      }),
  };

  return menus;
}

}  // namespace ferrolind::cs
// clang-format on
