#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "resources/ResourceSet.h"
#include "resources/cs/CzechResources.h"
#include "resources/it/ItalianResources.h"

namespace ferrolind::testing_resources {

// One translation as the parameter of a test that must hold for both.
struct Translation {
  std::string name;
  const ResourceSet& (*get)();
  std::uint32_t lastString;
  bool hasFileTypeEditor;  // menus 124, 125 and the question box menu 126
};

inline const Translation kCzech{"Czech", &CzechResources, 169, true};
inline const Translation kItalian{"Italian", &ItalianResources, 151, false};

inline std::ostream& operator<<(std::ostream& out, const Translation& t) { return out << t.name; }

inline std::string TranslationName(const ::testing::TestParamInfo<Translation>& info) {
  return info.param.name;
}

}  // namespace ferrolind::testing_resources
