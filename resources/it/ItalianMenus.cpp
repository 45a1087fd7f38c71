#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/MenuItems.h"
#include "resources/it/ItalianTables.h"

// clang-format off
namespace ferrolind::it {

// The Czech menus less the file types editor, which this build does not carry: menu 2 has
// no entry for it and menus 124 to 126 are absent.
std::map<std::uint32_t, platform::MenuTemplate> Menus() {
  std::map<std::uint32_t, platform::MenuTemplate> menus;

  menus[kMenuMain].items = {
      MenuPopup(u"File", {
          MenuPopup(u"Apri", {
              MenuCommand(kCmdOpenItem, u"Apri"),
              MenuCommand(kCmdOpenWith, u"Apri con..."),
              MenuCommand(kCmdRunCommand, u"Esegui..."),
          }),
          MenuPopup(u"Nuovo", {
              MenuCommand(kCmdNewFile, u"File..."),
              MenuCommand(kCmdNewFolder, u"Cartella..."),
          }),
          MenuCommand(kCmdRenameItem, u"Rinomina..."),
          MenuPopup(u"Elimina", {
              MenuCommand(kCmdDeleteCurrentItem, u"File/cartella..."),
              MenuCommand(kCmdDeleteSelection, u"Selezione..."),
          }),
          MenuCommand(kCmdShowProperties, u"Proprietà...\t5"),
          MenuPopup(u"Invia/ricevi", {
              MenuCommand(kCmdSendItemByMail, u"Invia per e-mail..."),
              MenuCommand(kCmdSendItemIrBt, u"Invia via Ir/Bt..."),
              MenuCommand(kCmdSendSelectionIrBt, u"Invia selezione via Ir/Bt..."),
              MenuCommand(kCmdReceiveIr, u"Ricevi da Ir/Bt..."),
          }),
          MenuPopup(u"Zip/Unzip", {
              MenuCommand(kCmdZipSelection, u"Comprimi selezione..."),
              MenuCommand(kCmdZipAndMail, u"Comprimi e invia..."),
              MenuCommand(kCmdUnzipHere, u"Estrai qui"),
              MenuCommand(kCmdUnzipTo, u"Estrai in..."),
              MenuCommand(kCmdCheckZipAssociation, u"Associazione Zip"),
          }),
          MenuCommand(kCmdCloseMainWindow, u"Chiudi"),
      }),
      MenuPopup(u"Modifica", {
          MenuCommand(kCmdToggleSelection, u"Seleziona elemento\t*"),
          MenuCommand(kCmdClearSelection, u"Annulla selezione\t#"),
          MenuPopup(u"Selezione", {
              MenuCommand(kCmdCutSelection, u"Taglia selezione\t1"),
              MenuCommand(kCmdCopySelection, u"Copia selezione\t2"),
              MenuCommand(kCmdPasteSelection, u"Incolla selezione\t3"),
              MenuCommand(kCmdPasteShortcuts, u"Incolla collegamento\t4"),
          }),
          MenuPopup(u"Preferiti", {
              MenuCommand(kCmdAddFavorite, u"Aggiungi file/cartella corrente"),
              MenuCommand(kCmdGoToFavorites, u"Vai ai preferiti\t8"),
          }),
          MenuPopup(u"Visualizza", {
              MenuCommand(kCmdRefreshFolder, u"Aggiorna\t6"),
              MenuCommand(kCmdToggleStatusLine, u"Nascondi riga di stato"),
              MenuCommand(kCmdPageUp, u"Pagina su\t7"),
              MenuCommand(kCmdPageDown, u"Pagina giù\t9"),
              MenuCommand(kCmdGoToParent, u"Cartella superiore\t0"),
              MenuCommand(kCmdSortByName, u"Ordina per nome"),
              MenuCommand(kCmdSortByType, u"Ordina per tipo"),
              MenuCommand(kCmdShowCheckBoxes, u"Mostra caselle di controllo"),
              MenuCommand(kCmdShowBoldSelection, u"Selezione in grassetto"),
          }),
          MenuCommand(kCmdFindFiles, u"Trova..."),
          MenuCommand(kCmdShowAbout, u"Informazioni..."),
      }),
  };

  menus[kMenuSearchResults].items = {
      MenuPopup(u"Menu", {
          MenuCommand(kCmdNewSearch, u"Nuova ricerca..."),
          MenuCommand(kCmdBackToCriteria, u"Torna ai criteri..."),
          MenuSeparator(),
          MenuCommand(kCmdRevealResult, u"Mostra / Apri"),
          MenuCommand(kCmdOpenResult, u"Apri / Esegui\tA"),
      }),
  };

  menus[kMenuOpenWith].items = {
      MenuPopup(u"Menu", {
          MenuCommand(kCmdAddApplication, u"Aggiungi all'elenco..."),
          MenuCommand(kCmdRemoveApplication, u"Rimuovi dall'elenco..."),
          MenuCommand(kCmdOpenWithInformation, u"Informazioni..."),
          MenuCommand(kCmdCloseDialog, u"Chiudi"),
      }),
  };

  menus[kMenuFavorites].items = {
      MenuPopup(u"Menu", {
          MenuCommand(kCmdFavoriteUp, u"Su"),
          MenuCommand(kCmdFavoriteDown, u"Giù"),
          MenuCommand(kCmdRemoveFavorite, u"Rimuovi dall'elenco..."),
          MenuCommand(kCmdCloseDialog, u"Chiudi"),
      }),
  };

  return menus;
}

}  // namespace ferrolind::it
// clang-format on
