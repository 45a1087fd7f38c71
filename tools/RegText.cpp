#include "tools/RegText.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Utf.h"

namespace tools {

namespace {

constexpr std::string_view kVersion5Header = "Windows Registry Editor Version 5.00";
constexpr std::size_t kLineWidth = 77;  // room for the continuation backslash in 80 columns

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses 1 to `maxDigits` hex digits making up all of `text`.
bool ParseHex(std::string_view text, std::size_t maxDigits, std::uint32_t* value) {
  if (text.empty() || text.size() > maxDigits) return false;
  *value = 0;
  for (const char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return false;
    *value = *value * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

std::string Quote(std::u16string_view text) {
  std::string out = "\"";
  for (const char c : platform::ToUtf8(text)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::vector<std::uint8_t> StringData(std::u16string_view text) {
  return platform::ToUtf16LeBytes(text, true);
}

// The text of a string value that can be written in quotes and read back to the same
// bytes: one terminator at the end, no other NUL, no control characters (a line break
// would end the line) and nothing UTF-8 cannot carry.
bool PlainString(const std::vector<std::uint8_t>& data, std::u16string* text) {
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  text->clear();
  for (std::size_t i = 0; i + 2 < data.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c < 0x20 || c == 0x7F) return false;
    text->push_back(c);
  }
  if (data[data.size() - 2] != 0 || data[data.size() - 1] != 0) return false;
  return platform::FromUtf8(platform::ToUtf8(*text)) == *text;
}

std::string Hex(std::uint32_t value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*x", width, value);
  return buffer;
}

class Parser {
 public:
  Parser(std::string_view text, std::vector<RegText::Section>* sections, std::string* error)
      : text_(text), sections_(sections), error_(error) {}

  bool Run() {
    sections_->clear();
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    bool header = false;
    std::string_view line;
    while (NextLine(&line)) {
      if (line.empty() || line.front() == ';') continue;
      if (!header) {
        if (line != RegText::kHeader && line != kVersion5Header)
          return Fail("expected the header line " + std::string(RegText::kHeader));
        header = true;
      } else if (line.front() == '[') {
        if (!ParseSection(line)) return false;
      } else if (line.front() == '"' || line.front() == '@') {
        if (!ParseValue(line)) return false;
      } else {
        return Fail("expected a [key] line or a value line");
      }
    }
    if (!header) return Fail("expected the header line " + std::string(RegText::kHeader));
    return true;
  }

 private:
  // The next line, trimmed; false at the end of the text.
  bool NextLine(std::string_view* line) {
    if (position_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', position_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    *line = Trim(text_.substr(position_, stop - position_));
    position_ = stop + 1;
    ++lineNumber_;
    return true;
  }

  bool Fail(const std::string& message) {
    // An empty text has its missing header on line 1.
    *error_ = "line " + std::to_string(std::max(lineNumber_, 1)) + ": " + message;
    return false;
  }

  bool ParseSection(std::string_view line) {
    if (line.back() != ']') return Fail("a key line must end with \"]\"");
    std::string_view path = line.substr(1, line.size() - 2);
    RegText::Section section;
    section.line = lineNumber_;
    if (!path.empty() && path.front() == '-') {
      section.remove = true;
      path.remove_prefix(1);
    }
    if (path.empty()) return Fail("the key name is missing");
    section.path = platform::FromUtf8(path);
    sections_->push_back(std::move(section));
    return true;
  }

  // Reads a quoted text starting at `*rest` (which begins with '"'), leaving `*rest` after
  // the closing quote.
  bool ParseQuoted(std::string_view* rest, std::u16string* text) {
    std::string utf8;
    std::size_t i = 1;
    for (; i < rest->size(); ++i) {
      const char c = (*rest)[i];
      if (c == '"') break;
      if (c == '\\') {
        if (++i == rest->size()) break;
        const char escaped = (*rest)[i];
        if (escaped != '\\' && escaped != '"')
          return Fail(std::string("unknown escape \\") + escaped +
                      " in quoted text (write \\\\ for a backslash)");
        utf8 += escaped;
      } else {
        utf8 += c;
      }
    }
    if (i >= rest->size()) return Fail("the quoted text has no closing quote");
    rest->remove_prefix(i + 1);
    *text = platform::FromUtf8(utf8);
    return true;
  }

  bool ParseValue(std::string_view line) {
    if (sections_->empty() || sections_->back().remove) return Fail("a value must follow a [key] line");
    RegText::Value value;
    value.line = lineNumber_;
    std::string_view rest = line;
    if (rest.front() == '@') {
      rest.remove_prefix(1);
    } else {
      // An empty quoted name is the default value too.
      if (!ParseQuoted(&rest, &value.name)) return false;
    }
    rest = Trim(rest);
    if (rest.empty() || rest.front() != '=') return Fail("expected \"=\" after the value name");
    rest = Trim(rest.substr(1));

    if (rest == "-") {
      value.remove = true;
    } else if (!rest.empty() && rest.front() == '"') {
      std::u16string text;
      if (!ParseQuoted(&rest, &text)) return false;
      if (!Trim(rest).empty()) return Fail("unexpected text after the closing quote");
      value.type = RegText::kString;
      value.data = StringData(text);
    } else if (StartsWithNoCase(rest, "dword:")) {
      std::uint32_t number = 0;
      if (!ParseHex(rest.substr(6), 8, &number)) return Fail("dword: needs 1 to 8 hex digits");
      value.type = RegText::kDword;
      for (int shift = 0; shift < 32; shift += 8)
        value.data.push_back(static_cast<std::uint8_t>(number >> shift));
    } else if (StartsWithNoCase(rest, "hex")) {
      if (!ParseHexValue(rest.substr(3), &value)) return false;
    } else {
      return Fail("expected \"text\", dword:, hex:, hex(N): or - after \"=\"");
    }
    sections_->back().values.push_back(std::move(value));
    return true;
  }

  // `rest` follows "hex": an optional "(N)" type, ":", then bytes, continued on the next
  // line after a trailing backslash.
  bool ParseHexValue(std::string_view rest, RegText::Value* value) {
    value->type = RegText::kBinary;
    if (!rest.empty() && rest.front() == '(') {
      const std::size_t close = rest.find(')');
      if (close == std::string_view::npos || !ParseHex(rest.substr(1, close - 1), 8, &value->type))
        return Fail("hex(N): needs a hex type number N");
      rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != ':') return Fail("expected \":\" after hex");
    rest.remove_prefix(1);
    while (true) {
      rest = Trim(rest);
      const bool continued = !rest.empty() && rest.back() == '\\';
      if (continued) rest.remove_suffix(1);
      std::string_view bytes = Trim(rest);
      while (!bytes.empty()) {
        const std::size_t comma = bytes.find(',');
        const std::string_view token =
            Trim(bytes.substr(0, comma == std::string_view::npos ? bytes.size() : comma));
        std::uint32_t byte = 0;
        if (!ParseHex(token, 2, &byte)) {
          std::string message(1, '"');
          message.append(token).append("\" is not a hex byte");
          return Fail(message);
        }
        value->data.push_back(static_cast<std::uint8_t>(byte));
        if (comma == std::string_view::npos) break;
        bytes = Trim(bytes.substr(comma + 1));
        // A comma may end a line that continues.
        if (bytes.empty() && !continued) return Fail("a hex byte is missing after \",\"");
      }
      if (!continued) return true;
      if (!NextLine(&rest)) return Fail("the hex data continues past the end of the text");
    }
  }

  std::string_view text_;
  std::vector<RegText::Section>* sections_;
  std::string* error_;
  std::size_t position_ = 0;
  int lineNumber_ = 0;
};

}  // namespace

bool RegText::Parse(std::string_view text, std::vector<Section>* sections, std::string* error) {
  return Parser(text, sections, error).Run();
}

std::string RegText::FormatValue(const Value& value) {
  std::string line = value.name.empty() ? "@" : Quote(value.name);
  line += '=';
  if (value.remove) return line + "-";
  std::u16string text;
  if (value.type == kString && PlainString(value.data, &text)) return line + Quote(text);
  if (value.type == kDword && value.data.size() == 4) {
    const std::uint32_t number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                                 (static_cast<std::uint32_t>(value.data[3]) << 24);
    return line + "dword:" + Hex(number, 8);
  }
  line += value.type == kBinary ? "hex:" : "hex(" + Hex(value.type, 1) + "):";
  std::size_t width = line.size();
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    std::string piece = Hex(value.data[i], 2);
    if (i + 1 < value.data.size()) piece += ',';
    if (i > 0 && width + piece.size() > kLineWidth) {
      line += "\\\n  ";
      width = 2;
    }
    line += piece;
    width += piece.size();
  }
  return line;
}

std::string RegText::FormatSection(const Section& section) {
  std::string out = "[";
  if (section.remove) out += '-';
  out += platform::ToUtf8(section.path);
  out += "]\n";
  for (const Value& value : section.values) {
    out += FormatValue(value);
    out += '\n';
  }
  out += '\n';
  return out;
}

}  // namespace tools
