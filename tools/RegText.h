#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// The REGEDIT4 text format, in UTF-8: a "REGEDIT4" line, then "[ROOT\Key\Path]" sections,
// each followed by its values ("Name"="text", @=... for the default value, dword:0000002a,
// hex:01,02 and hex(N): for other types). "[-KEY]" removes a key, "Name"=- a value.
// Only the text is handled here; reading and writing a registry is RegCommands' work.
class RegText {
 public:
  static constexpr std::uint32_t kString = 1;
  static constexpr std::uint32_t kBinary = 3;
  static constexpr std::uint32_t kDword = 4;

  struct Value {
    std::u16string name;  // empty: the default value, written "@"
    bool remove = false;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;  // as stored: a string is UTF-16LE with its terminator
    int line = 0;
  };

  struct Section {
    std::u16string path;  // as written, root included
    bool remove = false;
    std::vector<Value> values;
    int line = 0;
  };

  static constexpr std::string_view kHeader = "REGEDIT4";

  // Reads a whole text. Blank lines and lines starting with ";" are skipped. On a syntax
  // error the result is false and `error` reads "line N: what is wrong".
  static bool Parse(std::string_view text, std::vector<Section>* sections, std::string* error);

  // The "[path]" line and the section's value lines, each ending in "\n", then a blank line.
  static std::string FormatSection(const Section& section);
  // One value line (with continuation lines for long hex data), without the final "\n".
  static std::string FormatValue(const Value& value);
};

}  // namespace tools
