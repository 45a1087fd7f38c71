#pragma once

#include "resources/ResourceSet.h"

namespace ferrolind {

// Strings 6 to 151, menus 2 (without the file types entry) and 121 to 123, soft-key bars
// 1 to 12. Without string 168 the build keeps the mail menu text and asks no Bluetooth
// question.
const ResourceSet& ItalianResources();

}  // namespace ferrolind
