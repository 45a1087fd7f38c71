#pragma once

#include "resources/ResourceSet.h"

namespace ferrolind {

// The complete set: strings 6 to 168, menus 2 and 121 to 126, soft-key bars 1 to 15.
const ResourceSet& CzechResources();

}  // namespace ferrolind
