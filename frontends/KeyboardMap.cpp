#include "frontends/KeyboardMap.h"

#include "platform/base/Keys.h"

namespace frontends {

std::optional<KeyboardMap::PhoneKey> KeyboardMap::ForKeycode(SDL_Keycode keycode, std::uint16_t modifiers) {
  switch (keycode) {
    case SDLK_UP: return PhoneKey{platform::VK_UP, true};
    case SDLK_DOWN: return PhoneKey{platform::VK_DOWN, true};
    case SDLK_LEFT: return PhoneKey{platform::VK_LEFT, true};
    case SDLK_RIGHT: return PhoneKey{platform::VK_RIGHT, true};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return PhoneKey{platform::VK_RETURN, false};
    case SDLK_F1: return PhoneKey{platform::VK_TSOFT1, false};
    case SDLK_F2: return PhoneKey{platform::VK_TSOFT2, false};
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE: return PhoneKey{platform::VK_TBACK, false};
    default: break;
  }
  // With Num Lock on the keypad types its digits, which arrive as text.
  if ((modifiers & KMOD_NUM) == 0) {
    if (keycode == SDLK_KP_0) return PhoneKey{platform::VK_0, false};
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
      return PhoneKey{platform::VK_0 + 1 + static_cast<std::uint32_t>(keycode - SDLK_KP_1), false};
  }
  return std::nullopt;
}

std::uint32_t KeyboardMap::ForCharacter(char32_t c) {
  if (c >= U'0' && c <= U'9') return platform::VK_0 + static_cast<std::uint32_t>(c - U'0');
  if (c == U'*') return platform::VK_TSTAR;
  if (c == U'#') return platform::VK_TPOUND;
  return 0;
}

}  // namespace frontends
