#include "platform/controls/SoftKeyBarRecord.h"

namespace platform {

namespace {

constexpr std::size_t kWordsPerButton = 7;

std::uint16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t word) {
  return static_cast<std::uint16_t>(bytes[word * 2] | (bytes[word * 2 + 1] << 8));
}

}  // namespace

std::optional<SoftKeyBarRecord> SoftKeyBarRecord::Parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4 || bytes.size() % 2 != 0) return std::nullopt;
  SoftKeyBarRecord record;
  record.menuId = WordAt(bytes, 0);
  const std::size_t count = WordAt(bytes, 1);
  if (count > kMaxButtons) return std::nullopt;
  if (bytes.size() != (2 + count * kWordsPerButton) * 2) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t w = 2 + i * kWordsPerButton;
    Button button;
    button.image = WordAt(bytes, w);
    button.command = WordAt(bytes, w + 1);
    button.state = WordAt(bytes, w + 2);
    button.style = WordAt(bytes, w + 3);
    button.captionId = WordAt(bytes, w + 4);
    button.reserved = WordAt(bytes, w + 5);
    button.popupIndex = WordAt(bytes, w + 6);
    record.buttons.push_back(button);
  }
  return record;
}

std::vector<std::uint8_t> SoftKeyBarRecord::Serialize() const {
  std::vector<std::uint8_t> bytes;
  auto put = [&](std::uint16_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  };
  put(menuId);
  put(static_cast<std::uint16_t>(buttons.size()));
  for (const Button& b : buttons) {
    for (std::uint16_t word : {b.image, b.command, b.state, b.style, b.captionId, b.reserved, b.popupIndex})
      put(word);
  }
  return bytes;
}

}  // namespace platform
