#include "frontends/KeyboardMap.h"

#include <gtest/gtest.h>

#include "platform/base/Keys.h"

namespace frontends_test {
namespace {

using frontends::KeyboardMap;
using PhoneKey = KeyboardMap::PhoneKey;

TEST(KeyboardMap, KeysThatMakeNoCharacter) {
  struct Case {
    SDL_Keycode keycode;
    std::uint16_t modifiers;
    std::optional<PhoneKey> expected;
  };
  const Case cases[] = {
      {SDLK_UP, 0, PhoneKey{platform::VK_UP, true}},
      {SDLK_DOWN, 0, PhoneKey{platform::VK_DOWN, true}},
      {SDLK_LEFT, KMOD_SHIFT, PhoneKey{platform::VK_LEFT, true}},
      {SDLK_RIGHT, KMOD_NUM, PhoneKey{platform::VK_RIGHT, true}},
      {SDLK_RETURN, 0, PhoneKey{platform::VK_RETURN, false}},
      {SDLK_KP_ENTER, KMOD_NUM, PhoneKey{platform::VK_RETURN, false}},
      {SDLK_F1, 0, PhoneKey{platform::VK_TSOFT1, false}},
      {SDLK_F2, 0, PhoneKey{platform::VK_TSOFT2, false}},
      {SDLK_ESCAPE, 0, PhoneKey{platform::VK_TBACK, false}},
      {SDLK_BACKSPACE, 0, PhoneKey{platform::VK_TBACK, false}},
      // Keypad digits type text with Num Lock on; without it only the key code tells.
      {SDLK_KP_0, 0, PhoneKey{platform::VK_0, false}},
      {SDLK_KP_1, 0, PhoneKey{platform::VK_0 + 1, false}},
      {SDLK_KP_9, 0, PhoneKey{platform::VK_0 + 9, false}},
      {SDLK_KP_5, KMOD_NUM, std::nullopt},
      // Characters come as text input, whatever key made them.
      {SDLK_5, 0, std::nullopt},
      {SDLK_a, 0, std::nullopt},
      {SDLK_ASTERISK, 0, std::nullopt},
      {SDLK_KP_MULTIPLY, 0, std::nullopt},
      {SDLK_HASH, 0, std::nullopt},
      {SDLK_F3, 0, std::nullopt},
      {SDLK_TAB, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keycode);
    EXPECT_EQ(KeyboardMap::ForKeycode(c.keycode, c.modifiers), c.expected);
  }
}

TEST(KeyboardMap, TypedCharacters) {
  struct Case {
    char32_t c;
    std::uint32_t vk;
  };
  const Case cases[] = {
      {U'0', platform::VK_0},
      {U'7', platform::VK_0 + 7},
      {U'9', platform::VK_0 + 9},
      {U'*', platform::VK_TSTAR},
      {U'#', platform::VK_TPOUND},
      {U'a', 0},
      {U'Z', 0},
      {U' ', 0},
      {U'ř', 0},
      {U'+', 0},
      {U'/', 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyboardMap::ForCharacter(c.c), c.vk) << static_cast<std::uint32_t>(c.c);
}

}  // namespace
}  // namespace frontends_test
