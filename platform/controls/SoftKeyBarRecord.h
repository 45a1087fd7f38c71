#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// A soft-key bar record as a module keeps it (a raw data resource): 16-bit little-endian
// words: the menu resource id, the button count, then seven words per button.
struct SoftKeyBarRecord {
  static constexpr std::uint16_t kNoImage = 0xFFFE;
  static constexpr std::uint16_t kNoPopup = 0xFFFF;
  static constexpr std::uint16_t kStateEnabled = 4;
  static constexpr std::uint16_t kStyleAutoSize = 16;
  static constexpr std::uint16_t kStyleDropDown = 8;
  // The phone has two soft keys; a record with more buttons is refused.
  static constexpr std::size_t kMaxButtons = 2;

  struct Button {
    std::uint16_t image = kNoImage;
    std::uint16_t command = 0;
    std::uint16_t state = kStateEnabled;
    std::uint16_t style = kStyleAutoSize;
    std::uint16_t captionId = 0;
    std::uint16_t reserved = 0;
    std::uint16_t popupIndex = kNoPopup;
  };

  std::uint16_t menuId = 0;
  std::vector<Button> buttons;

  // Empty when the bytes are not exactly one record: too short for its button count,
  // longer than it, or more buttons than the phone has keys.
  static std::optional<SoftKeyBarRecord> Parse(std::span<const std::uint8_t> bytes);
  // The record's bytes, for tests and resource tools.
  std::vector<std::uint8_t> Serialize() const;
};

}  // namespace platform
