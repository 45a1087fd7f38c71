#include "platform/windowing/TextScreen.h"

#include "platform/base/Utf.h"

namespace platform {

void TextScreen::Line(std::u16string_view text) {
  std::u16string line(static_cast<std::size_t>(depth_) * 2, u' ');
  line.append(text);
  lines_.push_back(std::move(line));
}

std::string TextScreen::ToUtf8() const {
  std::string out;
  for (const auto& line : lines_) out += platform::ToUtf8(line) + "\n";
  return out;
}

bool TextScreen::Contains(std::u16string_view text) const {
  for (const auto& line : lines_)
    if (line.find(text) != std::u16string::npos) return true;
  return false;
}

}  // namespace platform
