#include "model/Settings.h"

#include <string>

#include "model/RegistryKey.h"

namespace ferrolind {

void LoadSettings(Settings* settings, FavoritesMap* favorites) {
  RegistryKey key;
  key.Open(platform::kCurrentUser, kSettingsKey);
  settings->sortMode = static_cast<std::int32_t>(key.QueryDword(u"SortMode", 0));
  settings->showBold = key.QueryDword(u"ShowBold", 1) == 1;
  settings->hideStatus = key.QueryDword(u"HideStatus", 0) == 1;

  RegistryKey favoritesKey;
  favoritesKey.Open(platform::kCurrentUser, kFavoritesKey);
  std::u16string name;
  for (bool more = favoritesKey.EnumFirstValue(&name); more; more = favoritesKey.EnumNextValue(&name)) {
    std::u16string path = favoritesKey.QueryString(name, std::nullopt);
    if (!path.empty()) (*favorites)[name] = std::move(path);
  }
  favoritesKey.Close();

  key.Close();
  key.Open(platform::kCurrentUser, kSettingsKey);
  settings->checkZip = static_cast<std::int32_t>(key.QueryDword(u"CheckZip", 1));
}

void SaveSettings(const Settings& settings, const DebugReporter& report) {
  RegistryKey key;
  key.Open(platform::kCurrentUser, kSettingsKey);
  if (!key.SetDword(u"SortMode", static_cast<std::uint32_t>(settings.sortMode)) && report)
    report(u"Unable to save sort mode to registry", u"Debug");
  key.SetDword(u"ShowBold", settings.showBold ? 1 : 0);
  key.SetDword(u"HideStatus", settings.hideStatus ? 1 : 0);
  key.Close();
}

}  // namespace ferrolind
