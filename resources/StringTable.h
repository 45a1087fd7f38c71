#pragma once

#include <cstdint>
#include <string>

#include "resources/ResourceSet.h"

namespace ferrolind {

// The process-wide resource set that the program's texts come from. The entry point of
// each build installs its translation before any window exists; worker threads read it.
// Null installs the empty set. The set must outlive its use (the sets of the builds are
// static).
void SetActiveResources(const ResourceSet* set);
const ResourceSet& ActiveResources();

// The text with that id from the active set; empty when the set has none.
std::u16string LoadString(std::uint32_t id);

}  // namespace ferrolind
