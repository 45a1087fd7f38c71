#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontends {

// One line of a key script, parsed. The script's language is described in
// docs/script.md ("Key script").
struct ScriptCommand {
  enum class Kind { Key, Type, Screen, Shot, Wait, WaitFor, CardInsert, CardRemove, Quit };

  static constexpr std::chrono::milliseconds kDefaultWaitForTimeout{10000};
  static constexpr int kMaxKeyCount = 10000;

  Kind kind = Kind::Quit;
  int line = 0;                           // 1-based line number in the script
  std::uint32_t key = 0;                  // Key: the virtual key
  int count = 1;                          // Key: how many presses
  std::u16string text;                    // Type, WaitFor
  std::filesystem::path file;             // Shot: the picture; CardInsert: the host folder
  std::string cardName;                   // CardInsert, CardRemove
  std::chrono::milliseconds duration{0};  // Wait; WaitFor: the timeout

  // One line (without its line break). Nullopt with `error` empty for a blank line or a
  // comment; nullopt with `error` set ("line N: ...") for a syntax error.
  static std::optional<ScriptCommand> ParseLine(std::string_view text, int lineNumber, std::string* error);
  // A whole script; false with `error` set at the first syntax error.
  static bool ParseScript(std::istream& in, std::vector<ScriptCommand>* commands, std::string* error);
};

}  // namespace frontends
