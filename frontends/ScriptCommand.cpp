#include "frontends/ScriptCommand.h"

#include <charconv>

#include "platform/base/Keys.h"
#include "platform/base/Utf.h"

namespace frontends {

namespace {

constexpr long kMaxMilliseconds = 3600000;  // an hour: anything longer is a typo

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the first blank-separated word; `rest` keeps what follows the one blank
// after it.
std::string_view FirstWord(std::string_view s, std::string_view* rest) {
  std::size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  *rest = end < s.size() ? s.substr(end + 1) : std::string_view();
  return s.substr(0, end);
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  s = TrimLeft(s);
  while (!s.empty()) {
    std::string_view rest;
    words.push_back(FirstWord(s, &rest));
    s = TrimLeft(rest);
  }
  return words;
}

std::optional<long> ParseNumber(std::string_view s) {
  long value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

bool IsNumber(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsValidUtf8(std::string_view s) { return platform::ToUtf8(platform::FromUtf8(s)) == s; }

}  // namespace

std::optional<ScriptCommand> ScriptCommand::ParseLine(std::string_view text, int lineNumber,
                                                      std::string* error) {
  error->clear();
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const std::string_view line = TrimLeft(text);
  if (Trim(line).empty() || line.front() == '#') return std::nullopt;

  auto fail = [&](const std::string& message) -> std::optional<ScriptCommand> {
    *error = "line " + std::to_string(lineNumber) + ": " + message;
    return std::nullopt;
  };

  std::string_view rest;
  const std::string_view verb = FirstWord(line, &rest);
  const std::string verbText(verb);
  const auto words = Words(rest);
  ScriptCommand command;
  command.line = lineNumber;

  if (verb == "key") {
    if (words.empty() || words.size() > 2) return fail("usage: key NAME [N]");
    const auto key = platform::KeyFromName(words[0]);
    if (!key)
      return fail("unknown key \"" + std::string(words[0]) +
                  "\" (keys: up down left right action back soft1 soft2 0-9 star hash)");
    command.kind = Kind::Key;
    command.key = *key;
    if (words.size() == 2) {
      const auto n = ParseNumber(words[1]);
      if (!n || !IsNumber(words[1]) || *n < 1 || *n > kMaxKeyCount)
        return fail("key count is a whole number from 1 to " + std::to_string(kMaxKeyCount) + ", not \"" +
                    std::string(words[1]) + "\"");
      command.count = static_cast<int>(*n);
    }
    return command;
  }

  if (verb == "type") {
    // The text is the rest of the line, spaces included.
    if (rest.empty()) return fail("usage: type TEXT");
    if (!IsValidUtf8(rest)) return fail("the text is not UTF-8");
    command.kind = Kind::Type;
    command.text = platform::FromUtf8(rest);
    return command;
  }

  if (verb == "screen" || verb == "quit") {
    if (!words.empty()) return fail(verbText + " takes nothing after it");
    command.kind = verb == "screen" ? Kind::Screen : Kind::Quit;
    return command;
  }

  if (verb == "shot") {
    const std::string_view file = Trim(rest);
    if (file.empty()) return fail("usage: shot FILE.png");
    if (file.size() < 5 || (file.substr(file.size() - 4) != ".png" && file.substr(file.size() - 4) != ".PNG"))
      return fail("shot writes PNG pictures: the file name ends in .png");
    command.kind = Kind::Shot;
    command.file = std::string(file);
    return command;
  }

  if (verb == "wait") {
    if (words.size() != 1) return fail("usage: wait MS");
    const auto ms = ParseNumber(words[0]);
    if (!ms || !IsNumber(words[0]) || *ms > kMaxMilliseconds)
      return fail("wait takes milliseconds from 0 to " + std::to_string(kMaxMilliseconds) + ", not \"" +
                  std::string(words[0]) + "\"");
    command.kind = Kind::Wait;
    command.duration = std::chrono::milliseconds(*ms);
    return command;
  }

  if (verb == "wait-for") {
    std::string_view body = Trim(rest);
    std::string_view textPart = body;
    std::string_view msPart;
    if (!body.empty() && body.front() == '"') {
      // "TEXT" [MS]: quotes keep a trailing number or outer spaces in the text.
      const auto close = body.find('"', 1);
      if (close == std::string_view::npos) return fail("the text of wait-for has no closing \"");
      textPart = body.substr(1, close - 1);
      msPart = Trim(body.substr(close + 1));
      if (!msPart.empty() && !IsNumber(msPart))
        return fail("after the quoted text of wait-for only a timeout in milliseconds may follow");
    } else {
      const auto lastBlank = body.find_last_of(" \t");
      if (lastBlank != std::string_view::npos && IsNumber(body.substr(lastBlank + 1))) {
        msPart = body.substr(lastBlank + 1);
        textPart = Trim(body.substr(0, lastBlank));
      }
    }
    if (textPart.empty()) return fail("usage: wait-for TEXT [MS]");
    if (!IsValidUtf8(textPart)) return fail("the text is not UTF-8");
    command.kind = Kind::WaitFor;
    command.text = platform::FromUtf8(textPart);
    command.duration = kDefaultWaitForTimeout;
    if (!msPart.empty()) {
      const auto ms = ParseNumber(msPart);
      if (!ms || *ms < 1 || *ms > kMaxMilliseconds)
        return fail("the timeout of wait-for is milliseconds from 1 to " + std::to_string(kMaxMilliseconds));
      command.duration = std::chrono::milliseconds(*ms);
    }
    return command;
  }

  if (verb == "card") {
    std::string_view args;
    const std::string_view action = FirstWord(TrimLeft(rest), &args);
    std::string_view pathPart;
    const std::string_view name = FirstWord(TrimLeft(args), &pathPart);
    pathPart = Trim(pathPart);
    if (action == "insert") {
      if (name.empty() || pathPart.empty()) return fail("usage: card insert NAME HOSTDIR");
      command.kind = Kind::CardInsert;
      command.file = std::string(pathPart);
    } else if (action == "remove") {
      if (name.empty() || !pathPart.empty()) return fail("usage: card remove NAME");
      command.kind = Kind::CardRemove;
    } else {
      return fail("usage: card insert NAME HOSTDIR | card remove NAME");
    }
    if (name.find_first_of("\\/") != std::string_view::npos)
      return fail("a card name is one folder name, not \"" + std::string(name) + "\"");
    command.cardName = std::string(name);
    return command;
  }

  return fail("unknown command \"" + verbText +
              "\" (commands: key type screen shot wait wait-for card quit)");
}

bool ScriptCommand::ParseScript(std::istream& in, std::vector<ScriptCommand>* commands, std::string* error) {
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    auto command = ParseLine(text, number, error);
    if (!error->empty()) return false;
    if (command) commands->push_back(std::move(*command));
  }
  return true;
}

}  // namespace frontends
