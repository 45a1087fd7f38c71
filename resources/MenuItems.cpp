#include "resources/MenuItems.h"

#include <utility>

namespace ferrolind {
namespace {

const platform::MenuItemTemplate* FindIn(const std::vector<platform::MenuItemTemplate>& items,
                                         std::uint32_t id) {
  for (const auto& item : items) {
    if (item.flags & platform::kMenuPopup) {
      if (const auto* found = FindIn(item.items, id)) return found;
    } else if (!(item.flags & platform::kMenuSeparator) && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

void CollectIds(const std::vector<platform::MenuItemTemplate>& items, std::vector<std::uint32_t>& ids) {
  for (const auto& item : items) {
    if (item.flags & platform::kMenuPopup) {
      CollectIds(item.items, ids);
    } else if (!(item.flags & platform::kMenuSeparator)) {
      ids.push_back(item.id);
    }
  }
}

}  // namespace

platform::MenuItemTemplate MenuCommand(std::uint32_t id, std::u16string text, std::uint32_t flags) {
  return platform::MenuItemTemplate{id, std::move(text), flags, {}};
}

platform::MenuItemTemplate MenuPopup(std::u16string text, std::vector<platform::MenuItemTemplate> items) {
  return platform::MenuItemTemplate{0, std::move(text), platform::kMenuPopup, std::move(items)};
}

platform::MenuItemTemplate MenuSeparator() {
  return platform::MenuItemTemplate{0, {}, platform::kMenuSeparator, {}};
}

const platform::MenuItemTemplate* FindMenuCommand(const platform::MenuTemplate& menu, std::uint32_t id) {
  return FindIn(menu.items, id);
}

std::vector<std::uint32_t> MenuCommandIds(const platform::MenuTemplate& menu) {
  std::vector<std::uint32_t> ids;
  CollectIds(menu.items, ids);
  return ids;
}

}  // namespace ferrolind
