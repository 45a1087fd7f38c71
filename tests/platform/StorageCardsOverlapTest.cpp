// A card's host folder must be a place of its own: one that is, holds or lies inside
// the device's root or another card would show the same files twice, and a move between
// the two names would delete the only copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/shell/StorageCards.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileSystem.h"
#include "support/ScratchFolder.h"
#include "support/TempDevice.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Folders are named relative to a base: "device/..." is the device's folder (its file
// system is "device/root"), "host/..." a scratch folder beside it.
struct CardPlace {
  const char* name;
  const char* first;   // a card already in, as "First", or null
  const char* second;  // the card asked for, as "Second"
  ErrorCode expected;
};

void PrintTo(const CardPlace& c, std::ostream* os) { *os << c.name; }

class StorageCardsOverlapTest : public ::testing::TestWithParam<CardPlace> {
 protected:
  StorageCardsOverlapTest() {
    fs::create_directories(device_.Root() / "Docs" / "Deep");
    fs::create_directories(device_.Dir() / "cards");
    for (const char* folder : {"a/b/c", "a2", "sibling"}) fs::create_directories(host_.Path() / folder);
    // Other spellings of the same folders.
    fs::create_directory_symlink(host_.Path() / "a", host_.Path() / "link-to-a");
    fs::create_directory_symlink(device_.Root() / "Docs", host_.Path() / "link-to-docs");
    fs::create_directory_symlink(device_.Dir(), host_.Path() / "link-to-device");
  }

  fs::path Place(const std::string& where) const {
    const auto slash = where.find('/');
    const std::string base = where.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : where.substr(slash + 1);
    return (base == "device" ? device_.Dir() : host_.Path()) / rest;
  }
  bool Mounted(std::u16string_view name) {
    for (const std::u16string& card : device_.Get().Files().MountedCards())
      if (card == name) return true;
    return false;
  }

  testing_support::TempDevice device_;
  testing_support::ScratchFolder host_;
};

TEST_P(StorageCardsOverlapTest, ACardOverlappingTheDeviceOrAnotherCardIsRefused) {
  const CardPlace& c = GetParam();
  if (c.first) {
    ASSERT_EQ(StorageCards::Insert(u"First", Place(c.first)), kSuccess);
  }
  EXPECT_EQ(StorageCards::Insert(u"Second", Place(c.second)), c.expected) << Place(c.second);
  EXPECT_EQ(Mounted(u"Second"), c.expected == kSuccess);
}

constexpr ErrorCode kRefused = kErrorInvalidParameter;

INSTANTIATE_TEST_SUITE_P(
    Places, StorageCardsOverlapTest,
    ::testing::Values(CardPlace{"InsideTheDeviceRoot", nullptr, "device/root/Docs", kRefused},
                      CardPlace{"DeepInsideTheDeviceRoot", nullptr, "device/root/Docs/Deep", kRefused},
                      CardPlace{"TheDeviceRootItself", nullptr, "device/root", kRefused},
                      CardPlace{"HoldingTheDeviceRoot", nullptr, "device", kRefused},
                      CardPlace{"InsideTheDeviceRootThroughALink", nullptr, "host/link-to-docs", kRefused},
                      CardPlace{"TheDeviceRootThroughALink", nullptr, "host/link-to-device/root", kRefused},
                      CardPlace{"InsideAnotherCard", "host/a", "host/a/b", kRefused},
                      CardPlace{"HoldingAnotherCard", "host/a/b", "host/a", kRefused},
                      CardPlace{"TheSameFolderAsAnotherCard", "host/a", "host/a", kRefused},
                      CardPlace{"TheSameFolderSpelledOtherwise", "host/a", "host/a/b/../.", kRefused},
                      CardPlace{"TheSameFolderThroughALink", "host/a", "host/link-to-a", kRefused},
                      CardPlace{"InsideAnotherCardThroughALink", "host/a/b", "host/link-to-a/b/c", kRefused},
                      CardPlace{"ASiblingOfAnotherCard", "host/a", "host/sibling", kSuccess},
                      CardPlace{"ANameThatOnlyStartsLikeAnotherCard", "host/a", "host/a2", kSuccess},
                      CardPlace{"BesideTheDeviceRoot", nullptr, "host/sibling", kSuccess},
                      CardPlace{"BesideTheDeviceRootInTheDevicesFolder", nullptr, "device/cards", kSuccess}),
    [](const ::testing::TestParamInfo<CardPlace>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
