#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ResourceSets.h"
#include "resources/MenuItems.h"

namespace ferrolind {
namespace {

using testing_resources::kCzech;
using testing_resources::kItalian;
using testing_resources::Translation;
using testing_resources::TranslationName;

// A decoder of our own, kept apart from the platform's, that reads a record word by word
// as the phone lays it out.
struct DecodedButton {
  std::uint16_t image, command, state, style, caption, zero, popup;
};
struct DecodedBar {
  std::uint16_t menu;
  std::vector<DecodedButton> buttons;
};

std::optional<DecodedBar> DecodeBar(std::span<const std::uint8_t> bytes) {
  auto word = [&](std::size_t index) -> std::uint16_t {
    return static_cast<std::uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
  };
  if (bytes.size() < 4 || bytes.size() % 2 != 0) return std::nullopt;
  DecodedBar bar{word(0), {}};
  std::size_t count = word(1);
  if (bytes.size() != 2 * (2 + 7 * count)) return std::nullopt;
  for (std::size_t b = 0; b < count; ++b) {
    std::size_t w = 2 + 7 * b;
    bar.buttons.push_back(
        {word(w), word(w + 1), word(w + 2), word(w + 3), word(w + 4), word(w + 5), word(w + 6)});
  }
  return bar;
}

// The table of bars, numbers as the phone's documentation gives them.
constexpr int kNoPopup = -1;
struct ExpectedButton {
  std::uint16_t command;
  std::uint16_t caption;
  int popup;
};
struct ExpectedBar {
  std::uint32_t id;
  std::uint16_t menu;
  std::vector<ExpectedButton> buttons;
};

const std::vector<ExpectedBar>& BarTable() {
  static const std::vector<ExpectedBar> table = {
      {1, 2, {{3, 6, 0}, {5, 7, 1}}},
      {2, 2, {{1, 42, kNoPopup}, {7, 43, kNoPopup}}},
      {3, 2, {{7, 59, kNoPopup}}},
      {4, 2, {{1, 42, kNoPopup}}},
      {5, 2, {{1, 82, kNoPopup}, {7, 43, kNoPopup}}},
      {7, 2, {{1, 86, kNoPopup}, {7, 43, kNoPopup}}},
      {8, 121, {{10, 89, kNoPopup}, {4, 90, 0}}},
      {9, 122, {{1, 113, kNoPopup}, {40045, 90, 0}}},
      {10, 2, {{1, 114, kNoPopup}, {7, 43, kNoPopup}}},
      {11, 123, {{1, 120, kNoPopup}, {40051, 90, 0}}},
      {12, 2, {{1, 134, kNoPopup}, {7, 43, kNoPopup}}},
      {13, 124, {{1, 42, kNoPopup}, {40045, 90, 0}}},
      {14, 125, {{1, 42, kNoPopup}, {40045, 90, 0}}},
      {15, 126, {{3, 166, 0}, {5, 167, 1}}},
  };
  return table;
}

class SoftKeyBars : public ::testing::TestWithParam<Translation> {
 protected:
  const ResourceSet& set() const { return GetParam().get(); }
  // Bars 13 to 15 open menus that only the complete set has.
  bool Carries(const ExpectedBar& bar) const { return bar.id <= 12 || GetParam().hasFileTypeEditor; }
};

TEST_P(SoftKeyBars, EveryRecordDecodesToTheDocumentedBar) {
  for (const ExpectedBar& expected : BarTable()) {
    if (!Carries(expected)) continue;
    SCOPED_TRACE(::testing::Message() << "bar " << expected.id);
    std::optional<DecodedBar> bar = DecodeBar(set().RcData(expected.id));
    ASSERT_TRUE(bar.has_value()) << "record missing or of the wrong length";
    EXPECT_EQ(bar->menu, expected.menu);
    ASSERT_EQ(bar->buttons.size(), expected.buttons.size());
    for (std::size_t b = 0; b < expected.buttons.size(); ++b) {
      SCOPED_TRACE(::testing::Message() << "button " << b);
      const DecodedButton& button = bar->buttons[b];
      const ExpectedButton& want = expected.buttons[b];
      bool hasPopup = want.popup != kNoPopup;
      EXPECT_EQ(button.image, 0xFFFE);
      EXPECT_EQ(button.command, want.command);
      EXPECT_EQ(button.state, 4);
      EXPECT_EQ(button.style, hasPopup ? 24 : 16) << "style 24 exactly with a popup";
      EXPECT_EQ(button.caption, want.caption);
      EXPECT_EQ(button.zero, 0);
      EXPECT_EQ(button.popup, hasPopup ? want.popup : 0xFFFF);
    }
  }
}

TEST_P(SoftKeyBars, SetHoldsExactlyItsBars) {
  std::vector<std::uint32_t> expected;
  for (const ExpectedBar& bar : BarTable()) {
    if (Carries(bar)) expected.push_back(bar.id);
  }
  EXPECT_EQ(set().RcDataIds(), expected) << "bar 6 never exists";
}

TEST_P(SoftKeyBars, CaptionsMenusAndPopupsResolveInTheSameSet) {
  for (std::uint32_t id : set().RcDataIds()) {
    SCOPED_TRACE(::testing::Message() << "bar " << id);
    std::optional<DecodedBar> bar = DecodeBar(set().RcData(id));
    ASSERT_TRUE(bar.has_value());
    const platform::MenuTemplate* menu = set().Menu(bar->menu);
    ASSERT_NE(menu, nullptr) << "menu " << bar->menu;
    for (const DecodedButton& button : bar->buttons) {
      const std::u16string* caption = set().String(button.caption);
      ASSERT_NE(caption, nullptr) << "caption string " << button.caption;
      EXPECT_FALSE(caption->empty());
      if (button.popup == 0xFFFF) continue;
      ASSERT_LT(button.popup, menu->items.size());
      const platform::MenuItemTemplate& popup = menu->items[button.popup];
      EXPECT_TRUE(popup.flags & platform::kMenuPopup);
      EXPECT_FALSE(MenuCommandIds(platform::MenuTemplate{popup.items}).empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Translations, SoftKeyBars, ::testing::Values(kCzech, kItalian), TranslationName);

TEST(SoftKeyBarDecoder, RejectsRecordsWhoseLengthDisagreesWithTheButtonCount) {
  std::vector<std::uint8_t> record(CzechResources().RcData(2).begin(), CzechResources().RcData(2).end());
  ASSERT_TRUE(DecodeBar(record).has_value());
  record.pop_back();
  record.pop_back();
  EXPECT_FALSE(DecodeBar(record).has_value());
  EXPECT_FALSE(DecodeBar({}).has_value());
}

}  // namespace
}  // namespace ferrolind
