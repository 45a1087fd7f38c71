#include "resources/StringTable.h"

#include <atomic>

namespace ferrolind {
namespace {

const ResourceSet& EmptySet() {
  static const ResourceSet empty;
  return empty;
}

std::atomic<const ResourceSet*> active{nullptr};

}  // namespace

void SetActiveResources(const ResourceSet* set) { active.store(set, std::memory_order_release); }

const ResourceSet& ActiveResources() {
  const ResourceSet* set = active.load(std::memory_order_acquire);
  return set ? *set : EmptySet();
}

std::u16string LoadString(std::uint32_t id) {
  const std::u16string* text = ActiveResources().String(id);
  return text ? *text : std::u16string();
}

}  // namespace ferrolind
