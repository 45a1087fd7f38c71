#include "resources/cs/CzechResources.h"

#include "resources/CommonBitmaps.h"
#include "resources/SoftKeyBarIds.h"
#include "resources/SoftKeyBars.h"
#include "resources/cs/CzechTables.h"

// clang-format off
namespace ferrolind {

const ResourceSet& CzechResources() {
  static const ResourceSet set([] {
    ResourceSet::Tables tables;
    tables.language = "cs";
    tables.strings = cs::Strings();
    tables.menus = cs::Menus();
    for (std::uint32_t bar : {kBarMain, kBarAcceptClose, kBarClose, kBarAccept, kBarDelete,
                              kBarFind, kBarSearchResults, kBarOpenWith, kBarRun,
                              kBarFavorites, kBarSend, kBarFileType, kBarFileTypeList,
                              kBarQuestionBox}) {
      tables.rcData[bar] = SoftKeyBarRecord(bar);
    }
    tables.dialogs = cs::Dialogs();
    tables.bitmaps = CommonBitmaps();
    tables.icons = CommonIcons();
    return tables;
  }());
  return set;
}

}  // namespace ferrolind
// clang-format on
