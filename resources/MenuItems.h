#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windowing/ModuleResources.h"

namespace ferrolind {

// Short spellings for the menu tables of the translations.
platform::MenuItemTemplate MenuCommand(std::uint32_t id, std::u16string text, std::uint32_t flags = 0);
platform::MenuItemTemplate MenuPopup(std::u16string text, std::vector<platform::MenuItemTemplate> items);
platform::MenuItemTemplate MenuSeparator();

// The command item with that id anywhere in the menu, popups included; null when absent.
const platform::MenuItemTemplate* FindMenuCommand(const platform::MenuTemplate& menu, std::uint32_t id);

// Every command id of the menu in menu order, popups walked depth first.
std::vector<std::uint32_t> MenuCommandIds(const platform::MenuTemplate& menu);

}  // namespace ferrolind
