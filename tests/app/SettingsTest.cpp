#include "model/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/RegistryKey.h"
#include "support/TempDevice.h"

namespace ferrolind {
namespace {

using platform::kCurrentUser;

// Reads a DWORD straight from the store, bypassing the wrapper's write-back.
std::optional<std::uint32_t> StoredDword(std::u16string_view path, std::u16string_view name) {
  platform::KeyHandle key = platform::kNoKey;
  if (platform::Reg().OpenKey(kCurrentUser, path, &key) != platform::kSuccess) return std::nullopt;
  std::uint32_t value = 0;
  std::uint32_t size = sizeof value;
  const auto status = platform::Reg().QueryValue(key, name, nullptr, &value, &size);
  EXPECT_EQ(platform::Reg().CloseKey(key), platform::kSuccess);
  if (status != platform::kSuccess) return std::nullopt;
  return value;
}

bool ValueExists(std::u16string_view path, std::u16string_view name) {
  platform::KeyHandle key = platform::kNoKey;
  if (platform::Reg().OpenKey(kCurrentUser, path, &key) != platform::kSuccess) return false;
  std::uint32_t size = 0;
  const auto status = platform::Reg().QueryValue(key, name, nullptr, nullptr, &size);
  EXPECT_EQ(platform::Reg().CloseKey(key), platform::kSuccess);
  return status == platform::kSuccess;
}

class RegistryKeyTest : public ::testing::Test {
 protected:
  testing_support::TempDevice device_;
  RegistryKey key_;
  void SetUp() override { key_.Open(kCurrentUser, u"Software\\Test"); }
};

TEST_F(RegistryKeyTest, OpenCreatesTheKeyWithItsParents) {
  ASSERT_TRUE(key_.IsOpen());
  platform::KeyHandle key = platform::kNoKey;
  EXPECT_EQ(platform::Reg().OpenKey(kCurrentUser, u"Software\\Test", &key), platform::kSuccess);
  EXPECT_EQ(platform::Reg().CloseKey(key), platform::kSuccess);
}

TEST_F(RegistryKeyTest, DwordDefaultIsWrittenBackUnlessNoWriteBack) {
  EXPECT_EQ(key_.QueryDword(u"Missing", 7), 7u);
  EXPECT_EQ(StoredDword(u"Software\\Test", u"Missing"), 7u);

  EXPECT_EQ(key_.QueryDword(u"Untouched", kNoWriteBack), kNoWriteBack);
  EXPECT_FALSE(ValueExists(u"Software\\Test", u"Untouched"));

  ASSERT_TRUE(key_.SetDword(u"Stored", 3));
  EXPECT_EQ(key_.QueryDword(u"Stored", 9), 3u);
  EXPECT_EQ(StoredDword(u"Software\\Test", u"Stored"), 3u);  // a hit writes nothing back
}

TEST_F(RegistryKeyTest, DwordThatDoesNotFitIsReplacedByTheDefault) {
  ASSERT_TRUE(key_.SetString(u"Wide", u"more than four bytes"));
  EXPECT_EQ(key_.QueryDword(u"Wide", 5), 5u);
  EXPECT_EQ(StoredDword(u"Software\\Test", u"Wide"), 5u);
}

TEST_F(RegistryKeyTest, StringDefaults) {
  EXPECT_EQ(key_.QueryString(u"NoDefault", std::nullopt), u"");
  EXPECT_FALSE(ValueExists(u"Software\\Test", u"NoDefault"));

  EXPECT_EQ(key_.QueryString(u"Empty", u""), u"");
  EXPECT_TRUE(ValueExists(u"Software\\Test", u"Empty"));

  EXPECT_EQ(key_.QueryString(u"Path", u"\\Windows\\a.exe"), u"\\Windows\\a.exe");
  EXPECT_EQ(key_.QueryString(u"Path", u"other"), u"\\Windows\\a.exe");
}

TEST_F(RegistryKeyTest, StringIsStoredWithItsTerminator) {
  ASSERT_TRUE(key_.SetString(u"Name", u"Čtení"));
  std::uint32_t size = 0;
  platform::KeyHandle key = platform::kNoKey;
  ASSERT_EQ(platform::Reg().OpenKey(kCurrentUser, u"Software\\Test", &key), platform::kSuccess);
  platform::ValueType type = platform::ValueType::None;
  EXPECT_EQ(platform::Reg().QueryValue(key, u"Name", &type, nullptr, &size), platform::kSuccess);
  EXPECT_EQ(platform::Reg().CloseKey(key), platform::kSuccess);
  EXPECT_EQ(type, platform::ValueType::String);
  EXPECT_EQ(size, (5u + 1) * 2);
  EXPECT_EQ(key_.QueryString(u"name", std::nullopt), u"Čtení");
}

TEST_F(RegistryKeyTest, AbsentNameTouchesNothing) {
  EXPECT_FALSE(key_.SetDword({}, 1));
  EXPECT_FALSE(key_.SetString({}, u"x"));
  EXPECT_EQ(key_.QueryDword({}, 4), 4u);
  EXPECT_EQ(key_.QueryString({}, u"d"), u"");
  std::u16string name;
  EXPECT_FALSE(key_.EnumFirstValue(&name));  // nothing was written by any of the above
  EXPECT_FALSE(key_.DeleteValue({}));
}

TEST_F(RegistryKeyTest, EnumerationsKeepTheirOwnIndexInCreationOrder) {
  for (auto name : {u"Zeta", u"alpha", u"Mid"}) key_.SetDword(name, 1);
  RegistryKey child;
  for (auto sub : {u"Software\\Test\\B", u"Software\\Test\\A"}) {
    child.Open(kCurrentUser, sub);
    child.Close();
  }

  std::vector<std::u16string> values, subkeys;
  std::u16string name;
  bool moreValues = key_.EnumFirstValue(&name);
  std::u16string subkey;
  bool moreSubkeys = key_.EnumFirstSubkey(&subkey);
  // Interleaved on purpose: the two walks must not share an index.
  while (moreValues || moreSubkeys) {
    if (moreValues) values.push_back(name), moreValues = key_.EnumNextValue(&name);
    if (moreSubkeys) subkeys.push_back(subkey), moreSubkeys = key_.EnumNextSubkey(&subkey);
  }
  EXPECT_EQ(values, (std::vector<std::u16string>{u"Zeta", u"alpha", u"Mid"}));
  EXPECT_EQ(subkeys, (std::vector<std::u16string>{u"B", u"A"}));
}

TEST_F(RegistryKeyTest, DeleteValueAndSubkeyWithEverythingBelow) {
  key_.SetDword(u"Gone", 1);
  EXPECT_TRUE(key_.DeleteValue(u"gone"));
  EXPECT_FALSE(key_.DeleteValue(u"gone"));

  RegistryKey deep;
  deep.Open(kCurrentUser, u"Software\\Test\\Sub\\Deeper");
  deep.SetDword(u"v", 1);
  deep.Close();
  EXPECT_EQ(key_.DeleteSubkey(u"SUB"), platform::kSuccess);
  platform::KeyHandle handle = platform::kNoKey;
  EXPECT_NE(platform::Reg().OpenKey(kCurrentUser, u"Software\\Test\\Sub\\Deeper", &handle),
            platform::kSuccess);
  EXPECT_NE(key_.DeleteSubkey(u"Sub"), platform::kSuccess);
}

TEST_F(RegistryKeyTest, ClosedKeyFailsQuietly) {
  key_.Close();
  EXPECT_FALSE(key_.SetDword(u"x", 1));
  EXPECT_EQ(key_.QueryDword(u"x", 2), 2u);
  EXPECT_EQ(key_.QueryString(u"x", u"d"), u"d");
  EXPECT_FALSE(ValueExists(u"Software\\Test", u"x"));
  EXPECT_EQ(key_.Reopen(kCurrentUser, u"Software\\Test"), platform::kSuccess);
  EXPECT_TRUE(key_.SetDword(u"x", 1));
}

class SettingsTest : public ::testing::Test {
 protected:
  testing_support::TempDevice device_;
};

TEST_F(SettingsTest, FirstStartWritesTheDefaults) {
  Settings settings;
  FavoritesMap favorites;
  LoadSettings(&settings, &favorites);
  EXPECT_EQ(settings.sortMode, 0);
  EXPECT_TRUE(settings.showBold);
  EXPECT_FALSE(settings.hideStatus);
  EXPECT_EQ(settings.checkZip, 1);
  EXPECT_TRUE(favorites.empty());
  EXPECT_EQ(StoredDword(kSettingsKey, u"SortMode"), 0u);
  EXPECT_EQ(StoredDword(kSettingsKey, u"ShowBold"), 1u);
  EXPECT_EQ(StoredDword(kSettingsKey, u"HideStatus"), 0u);
  EXPECT_EQ(StoredDword(kSettingsKey, u"CheckZip"), 1u);
}

TEST_F(SettingsTest, FlagsAreTrueOnlyForOneAndSavedAsOneOrZero) {
  {
    RegistryKey key;
    key.Open(kCurrentUser, kSettingsKey);
    key.SetDword(u"SortMode", 1);
    key.SetDword(u"ShowBold", 2);
    key.SetDword(u"HideStatus", 1);
    key.SetDword(u"CheckZip", 0);
  }
  Settings settings;
  FavoritesMap favorites;
  LoadSettings(&settings, &favorites);
  EXPECT_EQ(settings.sortMode, 1);
  EXPECT_FALSE(settings.showBold);
  EXPECT_TRUE(settings.hideStatus);
  EXPECT_EQ(settings.checkZip, 0);

  std::vector<std::u16string> reports;
  SaveSettings(settings, [&](std::u16string_view text, std::u16string_view) { reports.emplace_back(text); });
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(StoredDword(kSettingsKey, u"ShowBold"), 0u);
  EXPECT_EQ(StoredDword(kSettingsKey, u"HideStatus"), 1u);
  EXPECT_EQ(StoredDword(kSettingsKey, u"SortMode"), 1u);
}

TEST_F(SettingsTest, SavedSettingsSurviveANewRun) {
  Settings settings;
  settings.sortMode = 1;
  settings.showBold = false;
  settings.hideStatus = true;
  SaveSettings(settings, nullptr);
  device_.Reopen();
  Settings loaded;
  FavoritesMap favorites;
  LoadSettings(&loaded, &favorites);
  EXPECT_EQ(loaded.sortMode, 1);
  EXPECT_FALSE(loaded.showBold);
  EXPECT_TRUE(loaded.hideStatus);
}

TEST_F(SettingsTest, FavoritesLoadSkipsEmptyTextsAndKeepsThemStored) {
  {
    RegistryKey key;
    key.Open(kCurrentUser, kFavoritesKey);
    key.SetString(u"Favorite0", u"\\My Documents");
    key.SetString(u"Favorite1", u"");
    key.SetString(u"Favorite2", u"\\Windows\\a.txt");
  }
  Settings settings;
  FavoritesMap favorites;
  LoadSettings(&settings, &favorites);
  EXPECT_EQ(favorites,
            (FavoritesMap{{u"Favorite0", u"\\My Documents"}, {u"Favorite2", u"\\Windows\\a.txt"}}));
  EXPECT_TRUE(ValueExists(kFavoritesKey, u"Favorite1"));
}

// Names of any length the registry holds, as another program may write them, do not end
// the enumeration before the favorites after them.
TEST_F(SettingsTest, FavoritesLoadGoesPastLongValueNames) {
  const std::u16string longest(platform::kMaxValueNameLength, u'n');
  {
    RegistryKey key;
    key.Open(kCurrentUser, kFavoritesKey);
    key.SetString(u"Favorite0", u"\\My Documents");
    key.SetString(longest, u"\\Long");
    key.SetString(std::u16string(260, u'n'), u"\\Windows");
    key.SetString(u"Favorite1", u"\\Storage Card");
  }
  Settings settings;
  FavoritesMap favorites;
  LoadSettings(&settings, &favorites);
  EXPECT_EQ(favorites, (FavoritesMap{{u"Favorite0", u"\\My Documents"},
                                     {longest, u"\\Long"},
                                     {std::u16string(260, u'n'), u"\\Windows"},
                                     {u"Favorite1", u"\\Storage Card"}}));
}

}  // namespace
}  // namespace ferrolind
