#include "frontends/TtyKeyMap.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string_view>

#include "frontends/TtyLayout.h"
#include "platform/base/Keys.h"

namespace frontends_test {
namespace {

using frontends::TtyKeyMap;
using Action = TtyKeyMap::Action;
using Kind = Action::Kind;

Action Press(std::uint32_t vk) { return {Kind::Press, vk, 0}; }
Action Type(char32_t c) { return {Kind::Type, 0, c}; }
Action Just(Kind kind) { return {kind, 0, 0}; }

TEST(TtyKeyMap, TerminalKeysBecomePhoneKeys) {
  struct Case {
    bool keyCode;
    std::uint32_t value;
    Action expected;
  };
  const Case cases[] = {
      {true, KEY_UP, Press(platform::VK_UP)},
      {true, KEY_DOWN, Press(platform::VK_DOWN)},
      {true, KEY_LEFT, Press(platform::VK_LEFT)},
      {true, KEY_RIGHT, Press(platform::VK_RIGHT)},
      // Enter as the keypad's key, as CR (raw mode without translation) and as LF.
      {true, KEY_ENTER, Press(platform::VK_RETURN)},
      {false, '\r', Press(platform::VK_RETURN)},
      {false, '\n', Press(platform::VK_RETURN)},
      // Soft keys: the function keys, and brackets where function keys do not arrive.
      {true, KEY_F(1), Press(platform::VK_TSOFT1)},
      {true, KEY_F(2), Press(platform::VK_TSOFT2)},
      {false, '[', Press(platform::VK_TSOFT1)},
      {false, ']', Press(platform::VK_TSOFT2)},
      // Back: Escape, and Backspace in each of the forms terminals send it.
      {false, 0x1B, Press(platform::VK_TBACK)},
      {true, KEY_BACKSPACE, Press(platform::VK_TBACK)},
      {false, 0x7F, Press(platform::VK_TBACK)},
      {false, 0x08, Press(platform::VK_TBACK)},
      // The keypad keys are keys (they type their character through the platform).
      {false, '0', Press(platform::VK_0)},
      {false, '7', Press(platform::VK_0 + 7)},
      {false, '9', Press(platform::VK_0 + 9)},
      {false, '*', Press(platform::VK_TSTAR)},
      {false, '#', Press(platform::VK_TPOUND)},
      // Our own keys: no letter among them, as letters type.
      {false, 0x03, Just(Kind::Close)},
      {true, KEY_F(5), Just(Kind::Card)},
      {false, 0x0B, Just(Kind::Card)},
      {false, 0x0C, Just(Kind::Repaint)},
      {true, KEY_RESIZE, Just(Kind::Resize)},
      // Everything printable types, letters of every script and beyond the BMP included.
      {false, 'a', Type(U'a')},
      {false, 'Q', Type(U'Q')},
      {false, 'q', Type(U'q')},
      {false, ' ', Type(U' ')},
      {false, '.', Type(U'.')},
      {false, U'ř', Type(U'ř')},
      {false, U'Ž', Type(U'Ž')},
      {false, U'語', Type(U'語')},
      {false, 0x1F600, Type(0x1F600)},
      // What the phone has no key for does nothing.
      {false, '\t', Just(Kind::None)},
      {false, 0x1A, Just(Kind::None)},  // Ctrl-Z: no suspending under raw input
      {false, 0x85, Just(Kind::None)},
      {false, 0xD800, Just(Kind::None)},
      {false, 0x110000, Just(Kind::None)},
      {true, KEY_HOME, Just(Kind::None)},
      {true, KEY_F(3), Just(Kind::None)},
      {true, KEY_DC, Just(Kind::None)},
  };
  for (const Case& c : cases) {
    const Action action = TtyKeyMap::For(c.keyCode, c.value);
    EXPECT_EQ(action, c.expected) << (c.keyCode ? "key code " : "character ") << c.value << " gave kind "
                                  << static_cast<int>(action.kind) << " vk " << action.vk << " char "
                                  << static_cast<std::uint32_t>(action.character);
  }
}

TEST(TtyKeyMap, EscapeSequencesTheTerminalDescriptionDoesNotKnowAreDropped) {
  using Key = TtyKeyMap::Key;
  auto chars = [](std::u32string text) {
    std::vector<Key> keys;
    for (char32_t c : text) keys.push_back({false, static_cast<std::uint32_t>(c)});
    return keys;
  };
  auto with = [](std::vector<Key> keys, Key key) {
    keys.push_back(key);
    return keys;
  };
  const Action back = Press(platform::VK_TBACK);
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::vector<Action> expected;
  };
  const Case cases[] = {
      {"a lone Escape", chars(U"\x1b"), {back}},
      {"two Escapes", chars(U"\x1b\x1b"), {back, back}},
      {"Alt with a letter", chars(U"\x1bx5"), {Press(platform::VK_0 + 5)}},
      {"Alt with a digit", chars(U"\x1b" U"5x"), {Type(U'x')}},
      {"Escape before Ctrl-C", chars(U"\x1b\x03"), {back, Just(Kind::Close)}},
      {"shifted up arrow", chars(U"\x1b[1;2A"), {}},
      {"and what follows it", chars(U"\x1b[1;2A5x"), {Press(platform::VK_0 + 5), Type(U'x')}},
      {"bracketed paste start", chars(U"\x1b[200~"), {}},
      {"focus in", chars(U"\x1b[I"), {}},
      {"an SS3 key", chars(U"\x1bOZq"), {Type(U'q')}},
      {"cut short at the end", chars(U"\x1b[12"), {}},
      {"cut short by a key code", with(chars(U"\x1b[1"), {true, KEY_UP}), {Press(platform::VK_UP)}},
      {"cut short by Ctrl-C", chars(U"\x1b[1\x03"), {Just(Kind::Close)}},
      {"a bracket of its own is the soft key", chars(U"[x"), {Press(platform::VK_TSOFT1), Type(U'x')}},
      {"keys the description knew",
       with(chars(U"5"), {true, KEY_F(1)}),
       {Press(platform::VK_0 + 5), Press(platform::VK_TSOFT1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TtyKeyMap::Translate(c.keys), c.expected);
  }
}

TEST(TtyKeyMap, BytesBecomeCharactersAndABadByteAReplacement) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
  auto bytes = [](std::string_view text) {
    std::vector<TtyKeyMap::Key> keys;
    for (char c : text) keys.push_back({false, static_cast<unsigned char>(c)});
    return keys;
  };
  auto values = [](const std::vector<TtyKeyMap::Key>& keys) {
    std::u32string text;
    for (const auto& key : keys) text += key.keyCode ? U'#' : static_cast<char32_t>(key.value);
    return text;
  };
  struct Case {
    const char* what;
    std::vector<TtyKeyMap::Key> keys;
    std::u32string expected;
    std::string partial;
  };
  auto withKey = bytes("\xc5");
  withKey.push_back({true, KEY_UP});
  const Case cases[] = {
      {"UTF-8 of every length", bytes("a\xc5\x98\xe2\x82\xac\xf0\x9f\x98\x80"), U"a\u0158\u20AC\U0001F600",
       ""},
      {"a byte that starts nothing",
       bytes("a\xff"
             "b"),
       U"a\uFFFDb", ""},
      {"a character broken off by another", bytes("\xc3(x"), U"\uFFFD(x", ""},
      {"a character still coming", bytes("a\xf0\x9f"), U"a", "\xf0\x9f"},
      {"a character broken off by a key code", withKey, U"\uFFFD#", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string partial;
    EXPECT_EQ(values(TtyKeyMap::Decode(c.keys, &partial)), c.expected);
    EXPECT_EQ(partial, c.partial);
  }
  // The rest of a character comes with the next read.
  std::string partial = "\xf0\x9f";
  EXPECT_EQ(values(TtyKeyMap::Decode(bytes("\x98\x80"), &partial)), U"\U0001F600");
  EXPECT_EQ(partial, "");
  std::setlocale(LC_CTYPE, before.c_str());
}

TEST(TtyKeyMap, ExtraSequencesAreFunctionKeysTheMapKnows) {
  for (const auto& [sequence, code] : TtyKeyMap::ExtraSequences()) {
    EXPECT_EQ(sequence.front(), '\033') << sequence;
    EXPECT_NE(TtyKeyMap::For(true, static_cast<std::uint32_t>(code)).kind, Kind::None) << sequence.substr(1);
  }
}

TEST(TtyKeyMap, HelpFitsUnderTheFrameInAnEightyColumnTerminal) {
  EXPECT_LE(frontends::TtyLayout::Width(TtyKeyMap::Help(true)), 80);
  EXPECT_NE(TtyKeyMap::Help(true).find(u"F5"), std::u16string::npos);
  EXPECT_EQ(TtyKeyMap::Help(false).find(u"F5"), std::u16string::npos);
  EXPECT_NE(TtyKeyMap::Help(false).find(u"^C"), std::u16string::npos);
}

}  // namespace
}  // namespace frontends_test
