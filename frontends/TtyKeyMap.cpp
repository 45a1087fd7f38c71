#include "frontends/TtyKeyMap.h"

#include <curses.h>

#include <cwchar>

#include "platform/base/Keys.h"

namespace frontends {

namespace {

constexpr std::uint32_t kCtrlC = 0x03;
constexpr std::uint32_t kCtrlH = 0x08;
constexpr std::uint32_t kCtrlK = 0x0B;
constexpr std::uint32_t kCtrlL = 0x0C;
constexpr std::uint32_t kEscape = 0x1B;
constexpr std::uint32_t kDelete = 0x7F;

using Kind = TtyKeyMap::Action::Kind;

TtyKeyMap::Action Press(std::uint32_t vk) { return {Kind::Press, vk, 0}; }

}  // namespace

TtyKeyMap::Action TtyKeyMap::For(bool keyCode, std::uint32_t value) {
  if (keyCode) {
    switch (static_cast<int>(value)) {
      case KEY_UP: return Press(platform::VK_UP);
      case KEY_DOWN: return Press(platform::VK_DOWN);
      case KEY_LEFT: return Press(platform::VK_LEFT);
      case KEY_RIGHT: return Press(platform::VK_RIGHT);
      case KEY_ENTER: return Press(platform::VK_RETURN);
      case KEY_BACKSPACE: return Press(platform::VK_TBACK);
      case KEY_F(1): return Press(platform::VK_TSOFT1);
      case KEY_F(2): return Press(platform::VK_TSOFT2);
      case KEY_F(5): return {Kind::Card, 0, 0};
      case KEY_RESIZE: return {Kind::Resize, 0, 0};
      default: return {};
    }
  }
  switch (value) {
    case '\r':
    case '\n': return Press(platform::VK_RETURN);
    case kEscape:
    case kDelete:
    case kCtrlH: return Press(platform::VK_TBACK);
    case '[': return Press(platform::VK_TSOFT1);
    case ']': return Press(platform::VK_TSOFT2);
    case '*': return Press(platform::VK_TSTAR);
    case '#': return Press(platform::VK_TPOUND);
    case kCtrlC: return {Kind::Close, 0, 0};
    case kCtrlK: return {Kind::Card, 0, 0};
    case kCtrlL: return {Kind::Repaint, 0, 0};
    default: break;
  }
  if (value >= '0' && value <= '9') return Press(platform::VK_0 + (value - '0'));
  // Control characters, C1 controls, surrogates and what lies past Unicode type nothing.
  if (value < 0x20 || (value >= 0x80 && value < 0xA0) || (value >= 0xD800 && value < 0xE000) ||
      value > 0x10FFFF)
    return {};
  return {Kind::Type, 0, static_cast<char32_t>(value)};
}

std::vector<TtyKeyMap::Key> TtyKeyMap::Decode(const std::vector<Key>& bytes, std::string* partial) {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  std::vector<Key> keys;
  std::string run = std::move(*partial);
  partial->clear();
  auto decodeRun = [&](bool more) {
    std::size_t i = 0;
    while (i < run.size()) {
      wchar_t wide = 0;
      std::mbstate_t state{};
      const std::size_t n = std::mbrtowc(&wide, run.data() + i, run.size() - i, &state);
      if (n == static_cast<std::size_t>(-2) && more) {
        *partial = run.substr(i);
        break;
      }
      if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
        keys.push_back({false, kReplacement});
        i += n == static_cast<std::size_t>(-1) ? 1 : run.size() - i;
        continue;
      }
      keys.push_back({false, static_cast<std::uint32_t>(wide)});
      i += n == 0 ? 1 : n;
    }
    run.clear();
  };
  for (const Key& key : bytes) {
    if (key.keyCode) {
      decodeRun(false);
      keys.push_back(key);
    } else {
      run += static_cast<char>(key.value);
    }
  }
  decodeRun(true);
  return keys;
}

std::vector<TtyKeyMap::Action> TtyKeyMap::Translate(const std::vector<Key>& keys) {
  std::vector<Action> actions;
  auto isCharacter = [&](std::size_t i, std::uint32_t c) {
    return i < keys.size() && !keys[i].keyCode && keys[i].value == c;
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (isCharacter(i, kEscape) && (isCharacter(i + 1, '[') || isCharacter(i + 1, 'O'))) {
      // A control sequence runs to its final byte (0x40 to 0x7E) after parameters and
      // intermediates; an SS3 sequence is one byte more.
      const bool control = keys[i + 1].value == '[';
      i += 2;
      if (control) {
        while (i < keys.size() && !keys[i].keyCode && keys[i].value >= 0x20 && keys[i].value < 0x40) ++i;
      }
      // The final byte goes with the sequence; anything else is a key of its own.
      const bool final =
          i < keys.size() && !keys[i].keyCode && keys[i].value >= 0x40 && keys[i].value <= 0x7E;
      if (!final) --i;
      continue;
    }
    if (isCharacter(i, kEscape) && i + 1 < keys.size() && !keys[i + 1].keyCode && keys[i + 1].value >= 0x20 &&
        keys[i + 1].value != kDelete) {
      ++i;
      continue;
    }
    actions.push_back(For(keys[i].keyCode, keys[i].value));
  }
  return actions;
}

std::vector<std::pair<std::string, int>> TtyKeyMap::ExtraSequences() {
  return {
      {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},                            // VT100, xterm
      {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[15~", KEY_F(5)},  // rxvt, VT220
      {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},  {"\033[[E", KEY_F(5)},   // Linux console
  };
}

std::u16string TtyKeyMap::Help(bool card) {
  std::u16string help = u"\u2190\u2191\u2192\u2193 Enter  F1/[ F2/] soft keys  Esc/Bksp Back  ";
  if (card) help += u"F5/^K card  ";
  help += u"^C quit";
  return help;
}

}  // namespace frontends
