#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/windowing/ModuleResources.h"

// The tables of the Italian set, one source file each; ItalianResources() puts them together.
namespace ferrolind::it {

std::map<std::uint32_t, std::u16string> Strings();
std::map<std::uint32_t, platform::MenuTemplate> Menus();
std::map<std::uint32_t, platform::DialogTemplate> Dialogs();

}  // namespace ferrolind::it
