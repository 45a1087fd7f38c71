#include "platform/base/Keys.h"

namespace platform {

std::optional<std::uint32_t> KeyFromName(std::string_view name) {
  struct Named {
    std::string_view name;
    std::uint32_t vk;
  };
  static constexpr Named kNames[] = {
      {"up", VK_UP},         {"down", VK_DOWN},   {"left", VK_LEFT},    {"right", VK_RIGHT},
      {"action", VK_RETURN}, {"back", VK_TBACK},  {"soft1", VK_TSOFT1}, {"soft2", VK_TSOFT2},
      {"star", VK_TSTAR},    {"hash", VK_TPOUND},
  };
  for (const Named& n : kNames)
    if (n.name == name) return n.vk;
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return VK_0 + static_cast<std::uint32_t>(name[0] - '0');
  return std::nullopt;
}

char16_t KeyCharacter(std::uint32_t vk) {
  if (vk >= VK_0 && vk <= VK_0 + 9) return static_cast<char16_t>(u'0' + (vk - VK_0));
  if (vk == VK_TSTAR) return u'*';
  if (vk == VK_TPOUND) return u'#';
  return 0;
}

}  // namespace platform
