#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The screen as text, built top to bottom: every visible window adds its lines. The
// frontends print it (script and terminal) and tests read it.
class TextScreen {
 public:
  // One line at the current indentation.
  void Line(std::u16string_view text);
  // Lines added inside the guard's lifetime are indented by two more spaces.
  class Indent {
   public:
    explicit Indent(TextScreen& screen) : screen_(screen) { screen_.depth_ += 1; }
    ~Indent() { screen_.depth_ -= 1; }

   private:
    TextScreen& screen_;
  };

  const std::vector<std::u16string>& Lines() const { return lines_; }
  // All lines, each ending in "\n", as UTF-8.
  std::string ToUtf8() const;
  bool Contains(std::u16string_view text) const;

 private:
  std::vector<std::u16string> lines_;
  int depth_ = 0;
};

}  // namespace platform
