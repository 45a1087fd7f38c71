#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/windowing/ModuleResources.h"

namespace testing_support {

// Resources made by a test: whatever it puts in the maps.
class TestResources : public platform::ModuleResources {
 public:
  std::map<std::uint32_t, std::u16string> strings;
  std::map<std::uint32_t, platform::MenuTemplate> menus;
  std::map<std::uint32_t, std::vector<std::uint8_t>> rcdata;
  std::map<std::uint32_t, platform::DialogTemplate> dialogs;

  const std::u16string* String(std::uint32_t id) const override {
    const auto it = strings.find(id);
    return it == strings.end() ? nullptr : &it->second;
  }
  const platform::MenuTemplate* Menu(std::uint32_t id) const override {
    const auto it = menus.find(id);
    return it == menus.end() ? nullptr : &it->second;
  }
  std::span<const std::uint8_t> RcData(std::uint32_t id) const override {
    const auto it = rcdata.find(id);
    return it == rcdata.end() ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(it->second);
  }
  const platform::DialogTemplate* Dialog(std::uint32_t id) const override {
    const auto it = dialogs.find(id);
    return it == dialogs.end() ? nullptr : &it->second;
  }
  std::span<const std::uint8_t> Bitmap(std::uint32_t) const override { return {}; }
  std::span<const std::uint8_t> Icon(std::uint32_t) const override { return {}; }
};

}  // namespace testing_support
