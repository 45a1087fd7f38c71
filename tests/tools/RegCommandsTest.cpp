#include "tools/RegCommands.h"

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace tools {
namespace {

using platform::KeyHandle;
using platform::Registry;
using platform::ValueType;

class RegCommandsTest : public ::testing::Test {
 protected:
  std::unique_ptr<Registry> OpenDevice(const std::string& name) {
    std::string error;
    auto registry = Registry::Open(folder_.Path() / (name + ".sqlite3"), &error);
    EXPECT_NE(registry, nullptr) << error;
    return registry;
  }

  static KeyHandle Create(Registry& registry, KeyHandle root, std::u16string_view path) {
    KeyHandle key = platform::kNoKey;
    EXPECT_EQ(registry.CreateKey(root, path, &key), platform::kSuccess);
    return key;
  }

  static void SetString(Registry& registry, KeyHandle key, std::u16string_view name,
                        std::u16string_view text) {
    const std::u16string stored = std::u16string(text) + u'\0';
    ASSERT_EQ(registry.SetValue(key, name, ValueType::String, stored.data(),
                                static_cast<std::uint32_t>(stored.size() * 2)),
              platform::kSuccess);
  }

  static void SetDword(Registry& registry, KeyHandle key, std::u16string_view name, std::uint32_t value) {
    ASSERT_EQ(registry.SetValue(key, name, ValueType::Dword, &value, 4), platform::kSuccess);
  }

  static std::string Export(Registry& registry, std::u16string_view path = u"") {
    std::string text;
    std::string error;
    EXPECT_TRUE(RegCommands::Export(registry, path, &text, &error)) << error;
    return text;
  }

  // A device with every kind of value the format has to carry.
  void Populate(Registry& registry) {
    const KeyHandle settings = Create(registry, platform::kCurrentUser, u"Software\\Klavomir\\Ferrolind");
    SetDword(registry, settings, u"SortMode", 1);
    SetDword(registry, settings, u"ShowBold", 0xFFFFFFFF);
    SetString(registry, settings, u"Path \"quoted\"", u"\\My Documents\\\"x\"\\");
    SetString(registry, settings, u"Čeština", u"Žluťoučký kůň úpěl ďábelské ódy: ŘŠČ");
    SetString(registry, settings, u"", u"the default");
    SetString(registry, settings, u"Empty", u"");
    SetString(registry, settings, u"Two lines", u"first\r\nsecond");
    std::vector<std::uint8_t> blob;
    for (int i = 0; i < 100; ++i) blob.push_back(static_cast<std::uint8_t>(255 - i));
    ASSERT_EQ(registry.SetValue(settings, u"Blob", ValueType::Binary, blob.data(), 100), platform::kSuccess);
    ASSERT_EQ(registry.SetValue(settings, u"Nothing", ValueType::Binary, nullptr, 0), platform::kSuccess);
    const KeyHandle favorites = Create(registry, settings, u"Favorites");
    SetString(registry, favorites, u"Favorite0", u"\\Storage Card\\Fotky");
    EXPECT_EQ(registry.CloseKey(Create(registry, settings, u"Empty key\\Deeper still")), platform::kSuccess);
    const KeyHandle zip = Create(registry, platform::kClassesRoot, u".zip");
    SetString(registry, zip, u"", u"qarn_zipfile");
    const KeyHandle box =
        Create(registry, platform::kLocalMachine, u"Software\\Microsoft\\Shell\\Ziz\\:QuestionBox");
    SetDword(registry, box, u"BKBitmapTransparent", 0x00FF00FF);
    for (const KeyHandle key : {settings, favorites, zip, box})
      EXPECT_EQ(registry.CloseKey(key), platform::kSuccess);
  }

  testing_support::ScratchFolder folder_;
};

TEST_F(RegCommandsTest, ExportImportRoundTripIntoAFreshDevice) {
  auto source = OpenDevice("source");
  Populate(*source);
  const std::string exported = Export(*source);

  auto copy = OpenDevice("copy");
  std::string error;
  ASSERT_TRUE(RegCommands::Import(*copy, exported, &error)) << error;
  EXPECT_EQ(Export(*copy), exported);

  // The text carries the values in their readable forms.
  for (const char* line : {
           "[HKEY_CURRENT_USER\\Software\\Klavomir\\Ferrolind]\n",
           "\"SortMode\"=dword:00000001\n",
           "\"ShowBold\"=dword:ffffffff\n",
           "\"Path \\\"quoted\\\"\"=\"\\\\My Documents\\\\\\\"x\\\"\\\\\"\n",
           "\"Čeština\"=\"Žluťoučký kůň úpěl ďábelské ódy: ŘŠČ\"\n",
           "@=\"the default\"\n",
           "\"Empty\"=\"\"\n",
           "\"Two lines\"=hex(1):66,00,69,00,72,00,73,00,74,00,0d,00,0a,00,73,00,",
           "\"Blob\"=hex:ff,fe,fd,",
           "\"Nothing\"=hex:\n",
           "[HKEY_CURRENT_USER\\Software\\Klavomir\\Ferrolind\\Empty key\\Deeper still]\n\n",
           "[HKEY_CLASSES_ROOT\\.zip]\n@=\"qarn_zipfile\"\n",
           "\"BKBitmapTransparent\"=dword:00ff00ff\n",
       })
    EXPECT_NE(exported.find(line), std::string::npos) << line << "\nin\n" << exported;
}

TEST_F(RegCommandsTest, ExportWritesHeaderRootsAndKeysInCreationOrder) {
  auto registry = OpenDevice("order");
  const KeyHandle b = Create(*registry, platform::kCurrentUser, u"Software\\B");
  SetDword(*registry, b, u"Z", 26);
  SetDword(*registry, b, u"A", 1);
  EXPECT_EQ(registry->CloseKey(Create(*registry, platform::kCurrentUser, u"Software\\A\\Inner")),
            platform::kSuccess);
  EXPECT_EQ(Export(*registry),
            "REGEDIT4\n"
            "\n"
            "[HKEY_CLASSES_ROOT]\n"
            "\n"
            "[HKEY_CURRENT_USER]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\B]\n"
            "\"Z\"=dword:0000001a\n"
            "\"A\"=dword:00000001\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\A]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\A\\Inner]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE]\n"
            "\n");
}

TEST_F(RegCommandsTest, ExportOfOneKeyUsesTheStoredNames) {
  auto registry = OpenDevice("subtree");
  Populate(*registry);
  const std::string text = Export(*registry, u"hkcu\\SOFTWARE\\klavomir\\ferrolind\\favorites\\");
  EXPECT_EQ(text,
            "REGEDIT4\n\n"
            "[HKEY_CURRENT_USER\\Software\\Klavomir\\Ferrolind\\Favorites]\n"
            "\"Favorite0\"=\"\\\\Storage Card\\\\Fotky\"\n\n");

  std::string error;
  std::string ignored;
  EXPECT_FALSE(RegCommands::Export(*registry, u"HKCU\\Software\\Missing", &ignored, &error));
  EXPECT_EQ(error, "Cannot export HKCU\\Software\\Missing: it does not exist");
  EXPECT_FALSE(RegCommands::Export(*registry, u"HKEY_USERS\\X", &ignored, &error));
  EXPECT_NE(error.find("Unknown root key"), std::string::npos) << error;
  EXPECT_FALSE(RegCommands::Export(*registry, u"HKCU\\\\Software", &ignored, &error));
  EXPECT_NE(error.find("Invalid key path"), std::string::npos) << error;
}

TEST_F(RegCommandsTest, ImportDeletesKeysAndValuesAndIgnoresMissingOnes) {
  auto registry = OpenDevice("deletes");
  Populate(*registry);
  std::string error;
  ASSERT_TRUE(RegCommands::Import(*registry,
                                  "REGEDIT4\n"
                                  "[-HKEY_CURRENT_USER\\Software\\Klavomir\\Ferrolind\\Empty key]\n"
                                  "[-HKLM\\No\\Such\\Key]\n"
                                  "[hkcu\\software\\klavomir\\ferrolind]\n"
                                  "\"sortmode\"=-\n"
                                  "@=-\n"
                                  "\"Never existed\"=-\n"
                                  "\"ČEŠTINA\"=\"nový\"\n",
                                  &error))
      << error;
  const std::string text = Export(*registry, u"HKCU\\Software\\Klavomir\\Ferrolind");
  EXPECT_EQ(text.find("Empty key"), std::string::npos);
  EXPECT_EQ(text.find("SortMode"), std::string::npos);
  EXPECT_EQ(text.find("@="), std::string::npos);
  EXPECT_NE(text.find("\"Čeština\"=\"nový\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Klavomir\\Ferrolind\\Favorites]"), std::string::npos);
}

struct BadImport {
  std::string text;
  std::string error;
};

void PrintTo(const BadImport& c, std::ostream* out) { *out << c.error; }

class RegCommandsBadImportTest : public RegCommandsTest, public ::testing::WithParamInterface<BadImport> {};

TEST_P(RegCommandsBadImportTest, ChangesNothingAndNamesTheLine) {
  auto registry = OpenDevice("bad");
  Populate(*registry);
  const std::string before = Export(*registry);
  std::string error;
  EXPECT_FALSE(RegCommands::Import(*registry, GetParam().text, &error));
  EXPECT_EQ(error.substr(0, GetParam().error.size()), GetParam().error) << error;
  EXPECT_EQ(Export(*registry), before);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RegCommandsBadImportTest,
    ::testing::Values(
        BadImport{"REGEDIT4\n[-HKCU\\Software]\n[HKCU\\New]\n\"A\"=dword:1\n\"B\"=hex:0x\n",
                  "line 5: \"0x\" is not a hex byte"},
        BadImport{"REGEDIT4\n[-HKCU\\Software]\n\n[HKEY_USERS\\X]\n", "line 4: unknown root key"},
        BadImport{"REGEDIT4\n[-HKCU\\Software]\n[HKCU\\A\\\\B]\n", "line 3: invalid key path"},
        BadImport{"REGEDIT4\n[-HKCU\\Software]\n[HKCU\\]\n", "line 3: invalid key path"},
        BadImport{"REGEDIT4\n[-HKCU\\Software]\n[-HKCU]\n", "line 3: a root key cannot be deleted"}));

TEST_F(RegCommandsTest, ImportReportsAValueTheRegistryRefuses) {
  auto registry = OpenDevice("refused");
  std::string error;
  EXPECT_FALSE(RegCommands::Import(*registry, "REGEDIT4\n[HKCU\\A]\n\"D\"=hex(4):01,02\n", &error));
  EXPECT_EQ(error, "line 3: cannot write \"D\": invalid name or data");
}

TEST_F(RegCommandsTest, DeleteRemovesTheSubtreeOnly) {
  auto registry = OpenDevice("delete");
  Populate(*registry);
  std::string error;
  ASSERT_TRUE(RegCommands::Delete(*registry, u"HKCU\\Software\\Klavomir\\FERROLIND", &error)) << error;
  EXPECT_EQ(Export(*registry, u"HKCU\\Software\\Klavomir"),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Klavomir]\n\n");
  KeyHandle key = platform::kNoKey;
  EXPECT_EQ(registry->OpenKey(platform::kCurrentUser, u"Software\\Klavomir\\Ferrolind\\Favorites", &key),
            platform::kErrorFileNotFound);
  EXPECT_EQ(registry->OpenKey(platform::kClassesRoot, u".zip", &key), platform::kSuccess);

  EXPECT_FALSE(RegCommands::Delete(*registry, u"HKCU\\Software\\Klavomir\\Ferrolind", &error));
  EXPECT_EQ(error, "Cannot delete HKCU\\Software\\Klavomir\\Ferrolind: it does not exist");
  EXPECT_FALSE(RegCommands::Delete(*registry, u"HKLM", &error));
  EXPECT_EQ(error, "A root key cannot be deleted: HKEY_LOCAL_MACHINE");
  EXPECT_FALSE(RegCommands::Delete(*registry, u"Software", &error));
  EXPECT_NE(error.find("Unknown root key"), std::string::npos) << error;
}

}  // namespace
}  // namespace tools
