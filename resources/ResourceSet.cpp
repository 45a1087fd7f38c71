#include "resources/ResourceSet.h"

#include <utility>

namespace ferrolind {
namespace {

template <typename Map>
auto Find(const Map& map, std::uint32_t id) -> const typename Map::mapped_type* {
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

template <typename Map>
std::vector<std::uint32_t> Keys(const Map& map) {
  std::vector<std::uint32_t> ids;
  ids.reserve(map.size());
  for (const auto& [id, value] : map) ids.push_back(id);
  return ids;
}

}  // namespace

ResourceSet::ResourceSet(Tables tables) : tables_(std::move(tables)) {}

const std::u16string* ResourceSet::String(std::uint32_t id) const { return Find(tables_.strings, id); }

const platform::MenuTemplate* ResourceSet::Menu(std::uint32_t id) const { return Find(tables_.menus, id); }

std::span<const std::uint8_t> ResourceSet::RcData(std::uint32_t id) const {
  const auto* data = Find(tables_.rcData, id);
  return data ? std::span<const std::uint8_t>(*data) : std::span<const std::uint8_t>();
}

const platform::DialogTemplate* ResourceSet::Dialog(std::uint32_t id) const {
  return Find(tables_.dialogs, id);
}

std::span<const std::uint8_t> ResourceSet::Bitmap(std::uint32_t id) const {
  const auto* data = Find(tables_.bitmaps, id);
  return data ? *data : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> ResourceSet::Icon(std::uint32_t id) const {
  const auto* data = Find(tables_.icons, id);
  return data ? *data : std::span<const std::uint8_t>();
}

std::vector<std::uint32_t> ResourceSet::StringIds() const { return Keys(tables_.strings); }
std::vector<std::uint32_t> ResourceSet::MenuIds() const { return Keys(tables_.menus); }
std::vector<std::uint32_t> ResourceSet::RcDataIds() const { return Keys(tables_.rcData); }
std::vector<std::uint32_t> ResourceSet::DialogIds() const { return Keys(tables_.dialogs); }
std::vector<std::uint32_t> ResourceSet::BitmapIds() const { return Keys(tables_.bitmaps); }
std::vector<std::uint32_t> ResourceSet::IconIds() const { return Keys(tables_.icons); }

}  // namespace ferrolind
