#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace frontends {

// How a terminal's keys stand in for the phone's keypad. The terminal reports either a
// key code (ncurses' KEY_* values for arrows, function keys, Backspace...) or a typed
// character; both come here.
//
//   arrows            navigation
//   Enter             action
//   F1 or [           left soft key
//   F2 or ]           right soft key
//   Escape, Backspace Back
//   0-9, *, #         the keypad (an edit field gets the character too)
//   F5 or Ctrl-K      the storage card in / out
//   Ctrl-L            paint the whole terminal again
//   Ctrl-C            end the program as its user would
//   other characters  typed into the focused control
struct TtyKeyMap {
  struct Action {
    enum class Kind {
      None,     // a key the phone has no use for
      Press,    // the phone key `vk`
      Type,     // the character `character` for the focused control
      Card,     // put the card in or take it out
      Close,    // end the program
      Repaint,  // the terminal's picture may be spoilt: paint it all again
      Resize,   // the terminal changed its size
    };
    Kind kind = Kind::None;
    std::uint32_t vk = 0;
    char32_t character = 0;
    friend bool operator==(const Action&, const Action&) = default;
  };

  // What the terminal reported: a KEY_* code, or else a character.
  struct Key {
    bool keyCode = false;
    std::uint32_t value = 0;
  };

  // `keyCode` says whether `value` is a KEY_* code or a character.
  static Action For(bool keyCode, std::uint32_t value);

  // The terminal's bytes (keys that are no KEY_* code) as characters of the locale's
  // character set. A byte that starts no valid character becomes U+FFFD and the rest
  // goes on; a character whose last bytes have not come yet waits in `partial` for the
  // next read.
  static std::vector<Key> Decode(const std::vector<Key>& bytes, std::string* partial);

  // The keys read at one time, all that were waiting. An Escape that ncurses gives
  // back on its own is a key of its own only when nothing follows it at once: one
  // followed by '[' or 'O' starts an escape sequence the terminal description does not
  // know (shifted arrows, for one), which is dropped whole rather than pressing Back,
  // the left soft key and typing the rest. An Escape followed at once by a printable
  // character is that character with Alt, which the phone has no use for.
  static std::vector<Action> Translate(const std::vector<Key>& keys);

  // Escape sequences of F1, F2 and F5 that terminals send besides the ones their
  // terminal description names (the VT100 and rxvt forms, the Linux console's), with
  // the KEY_* code each stands for.
  static std::vector<std::pair<std::string, int>> ExtraSequences();

  // The key help under the frame; it mentions the card key only when there is a card.
  static std::u16string Help(bool card);
};

}  // namespace frontends
