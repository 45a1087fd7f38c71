#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/windowing/ModuleResources.h"

// The tables of the Czech set, one source file each; CzechResources() puts them together.
namespace ferrolind::cs {

std::map<std::uint32_t, std::u16string> Strings();
std::map<std::uint32_t, platform::MenuTemplate> Menus();
std::map<std::uint32_t, platform::DialogTemplate> Dialogs();

}  // namespace ferrolind::cs
