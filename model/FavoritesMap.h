#pragma once

#include <map>
#include <string>

namespace ferrolind {

// Favorites by registry value name ("Favorite0", "Favorite1", ...) to full path.
using FavoritesMap = std::map<std::u16string, std::u16string>;

}  // namespace ferrolind
