#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>

namespace frontends {

// How the host keyboard stands in for the phone's keypad. Keys that make no character
// (arrows, Enter, F1/F2, Escape, Backspace) are mapped by key code; characters (digits,
// star, hash, letters) come from text input, so the user's keyboard layout decides
// which key makes them.
struct KeyboardMap {
  struct PhoneKey {
    std::uint32_t vk = 0;
    // Held keys (the arrows) go down and up as the host key does, and repeat while
    // held; the others make one press each.
    bool held = false;
    friend bool operator==(const PhoneKey&, const PhoneKey&) = default;
  };

  // The phone key for a host key, or nullopt for keys that are typed (or unused).
  // Keypad digits with Num Lock off make no text, so they map here by key code.
  static std::optional<PhoneKey> ForKeycode(SDL_Keycode keycode, std::uint16_t modifiers);

  // A typed character: a keypad key when the phone has one for it ('0'-'9', '*', '#'),
  // else zero, and the character goes to the focused control as typed text.
  static std::uint32_t ForCharacter(char32_t c);
};

}  // namespace frontends
