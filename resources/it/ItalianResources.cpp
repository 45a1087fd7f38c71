#include "resources/it/ItalianResources.h"

#include "resources/CommonBitmaps.h"
#include "resources/SoftKeyBarIds.h"
#include "resources/SoftKeyBars.h"
#include "resources/it/ItalianTables.h"

// clang-format off
namespace ferrolind {

const ResourceSet& ItalianResources() {
  static const ResourceSet set([] {
    ResourceSet::Tables tables;
    tables.language = "it";
    tables.strings = it::Strings();
    tables.menus = it::Menus();
    // Bars 13 to 15 would open menus this set lacks.
    for (std::uint32_t bar : {kBarMain, kBarAcceptClose, kBarClose, kBarAccept, kBarDelete,
                              kBarFind, kBarSearchResults, kBarOpenWith, kBarRun,
                              kBarFavorites, kBarSend}) {
      tables.rcData[bar] = SoftKeyBarRecord(bar);
    }
    tables.dialogs = it::Dialogs();
    tables.bitmaps = CommonBitmaps();
    tables.icons = CommonIcons();
    return tables;
  }());
  return set;
}

}  // namespace ferrolind
// clang-format on
