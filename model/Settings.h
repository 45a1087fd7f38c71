#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "model/FavoritesMap.h"

namespace ferrolind {

inline constexpr std::u16string_view kSettingsKey = u"Software\\Klavomir\\Ferrolind";
inline constexpr std::u16string_view kFavoritesKey = u"Software\\Klavomir\\Ferrolind\\Favorites";

// The user's view settings, read when the main window is created and written when it is
// destroyed; changes in between live only here.
struct Settings {
  std::int32_t sortMode = 0;  // 0 by name, 1 by type
  bool showBold = true;       // selected items bold (true) or with check boxes
  bool hideStatus = false;    // information line hidden
  std::int32_t checkZip = 1;  // 1: check the ".zip" association once after start
};

// Shows a developer-facing failure: text and caption.
using DebugReporter = std::function<void(std::u16string_view text, std::u16string_view caption)>;

// Reads the four settings (writing defaults for missing values) and the non-empty
// favorites, in the registry's order.
void LoadSettings(Settings* settings, FavoritesMap* favorites);
// Writes sort mode, bold and status-line settings; a failure to save the sort mode is
// reported through `report`.
void SaveSettings(const Settings& settings, const DebugReporter& report);

}  // namespace ferrolind
