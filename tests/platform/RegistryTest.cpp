#include "platform/storage/Registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "platform/base/Utf.h"
#include "support/HostFiles.h"
#include "support/ScratchFolder.h"

namespace platform {
namespace {

using namespace std::string_literals;

std::u16string Text(std::u16string_view text) { return std::u16string(text); }

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }

  void Reopen() {
    registry_.reset();
    std::string error;
    registry_ = Registry::Open(File(), &error);
    ASSERT_NE(registry_, nullptr) << error;
  }

  std::filesystem::path File() const { return folder_.Path() / "registry.sqlite3"; }

  KeyHandle Create(KeyHandle parent, std::u16string_view path) {
    KeyHandle key = kNoKey;
    EXPECT_EQ(registry_->CreateKey(parent, path, &key), kSuccess);
    return key;
  }

  ErrorCode SetString(KeyHandle key, std::u16string_view name, std::u16string_view text) {
    const std::u16string stored = Text(text) + u'\0';
    return registry_->SetValue(key, name, ValueType::String, stored.data(),
                               static_cast<std::uint32_t>(stored.size() * 2));
  }

  ErrorCode SetDword(KeyHandle key, std::u16string_view name, std::uint32_t value) {
    return registry_->SetValue(key, name, ValueType::Dword, &value, 4);
  }

  // The stored text without its terminator, or "<error N>".
  std::u16string GetString(KeyHandle key, std::u16string_view name) {
    std::uint32_t size = 0;
    ErrorCode error = registry_->QueryValue(key, name, nullptr, nullptr, &size);
    std::u16string text(size / 2, u'\0');
    if (error == kSuccess) error = registry_->QueryValue(key, name, nullptr, text.data(), &size);
    if (error != kSuccess) {
      const std::string number = std::to_string(ErrorNumber(error));
      return u"<error " + std::u16string(number.begin(), number.end()) + u">";
    }
    if (!text.empty() && text.back() == u'\0') text.pop_back();
    return text;
  }

  std::optional<std::uint32_t> GetDword(KeyHandle key, std::u16string_view name) {
    std::uint32_t value = 0;
    std::uint32_t size = 4;
    ValueType type = ValueType::None;
    if (registry_->QueryValue(key, name, &type, &value, &size) != kSuccess || type != ValueType::Dword ||
        size != 4)
      return std::nullopt;
    return value;
  }

  std::vector<std::u16string> Subkeys(KeyHandle key) {
    std::vector<std::u16string> names;
    std::u16string name;
    ErrorCode error;
    while ((error = registry_->EnumKey(key, static_cast<std::uint32_t>(names.size()), &name)) == kSuccess)
      names.push_back(name);
    EXPECT_EQ(error, kErrorNoMoreItems);
    return names;
  }

  std::vector<std::u16string> Values(KeyHandle key) {
    std::vector<std::u16string> names;
    std::u16string name;
    ErrorCode error;
    while ((error = registry_->EnumValue(key, static_cast<std::uint32_t>(names.size()), &name)) == kSuccess)
      names.push_back(name);
    EXPECT_EQ(error, kErrorNoMoreItems);
    return names;
  }

  testing_support::ScratchFolder folder_;
  std::unique_ptr<Registry> registry_;
};

// --- Names ---------------------------------------------------------------------------

struct NameCase {
  std::u16string created;
  std::u16string looked;
  bool same;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << ToUtf8(c.created) << " / " << ToUtf8(c.looked); }

class RegistryNameTest : public RegistryTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RegistryNameTest, KeysAndValuesCompareIgnoringCaseAndKeepTheirCase) {
  const NameCase& c = GetParam();
  const KeyHandle parent = Create(kCurrentUser, u"Software\\Names");
  const KeyHandle created = Create(parent, c.created);
  ASSERT_EQ(SetString(parent, c.created, u"first"), kSuccess);

  KeyHandle opened = kNoKey;
  EXPECT_EQ(registry_->OpenKey(parent, c.looked, &opened), c.same ? kSuccess : kErrorFileNotFound);
  EXPECT_EQ(GetString(parent, c.looked), c.same ? u"first" : u"<error 2>");

  // Creating or setting under the other spelling reaches the same key and value when the
  // names are equal; the stored names keep the case they were created with.
  Create(parent, c.looked);
  ASSERT_EQ(SetString(parent, c.looked, u"second"), kSuccess);
  EXPECT_EQ(GetString(parent, c.created), c.same ? u"second" : u"first");
  const std::vector<std::u16string> expected =
      c.same ? std::vector<std::u16string>{c.created} : std::vector<std::u16string>{c.created, c.looked};
  EXPECT_EQ(Subkeys(parent), expected);
  EXPECT_EQ(Values(parent), expected);
  // Where the names differ nothing was opened, and there is no handle to close.
  EXPECT_EQ(registry_->CloseKey(opened), c.same ? kSuccess : kErrorInvalidHandle);
  EXPECT_EQ(registry_->CloseKey(created), kSuccess);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RegistryNameTest,
    ::testing::Values(NameCase{u"Settings", u"SETTINGS", true}, NameCase{u"Čeština", u"čEŠTINA", true},
                      NameCase{u"Řeka", u"řEKA", true}, NameCase{u"ŽLUŤOUČKÝ kůň", u"žluťoučký KŮŇ", true},
                      NameCase{u"Ceska", u"Česka", false}, NameCase{u"Reka", u"Řeka", false},
                      NameCase{u"Zima", u"Žima", false}, NameCase{u"Name", u"Name ", false}));

TEST_F(RegistryTest, DefaultValueAndValueNamedDefaultAreOne) {
  const KeyHandle key = Create(kCurrentUser, u"Software\\Default");
  for (const std::u16string_view writer : {u"", u"Default", u"DEFAULT", u"dEfAuLt"}) {
    SCOPED_TRACE(std::string(writer.begin(), writer.end()));
    ASSERT_EQ(SetString(key, writer, Text(u"via ") + Text(writer)), kSuccess);
    for (const std::u16string_view reader : {u"", u"Default", u"default", u"DEFAULT"})
      EXPECT_EQ(GetString(key, reader), Text(u"via ") + Text(writer));
    EXPECT_EQ(Values(key), std::vector<std::u16string>{u""});
  }
  ASSERT_EQ(SetString(key, u"Defaults", u"other"), kSuccess);
  EXPECT_EQ(Values(key), (std::vector<std::u16string>{u"", u"Defaults"}));
  EXPECT_EQ(registry_->DeleteValue(key, u"DEFAULT"), kSuccess);
  EXPECT_EQ(GetString(key, u""), u"<error 2>");
  EXPECT_EQ(GetString(key, u"Defaults"), u"other");
}

struct PathCase {
  const char* what;
  std::u16string path;
  ErrorCode expected;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.what; }

class RegistryPathTest : public RegistryTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(RegistryPathTest, MalformedPathsAreRefusedWithoutCreatingAnything) {
  const PathCase& c = GetParam();
  KeyHandle key = 1234;
  EXPECT_EQ(registry_->CreateKey(kLocalMachine, c.path, &key), c.expected);
  EXPECT_EQ(key, kNoKey);
  EXPECT_EQ(registry_->OpenKey(kLocalMachine, c.path, &key), c.expected);
  EXPECT_EQ(registry_->DeleteKey(kLocalMachine, c.path), c.expected);
  EXPECT_TRUE(Subkeys(kLocalMachine).empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, RegistryPathTest,
                         ::testing::Values(PathCase{"empty inner name", u"A\\\\B", kErrorBadPathName},
                                           PathCase{"leading separator", u"\\A", kErrorBadPathName},
                                           PathCase{"trailing separator", u"A\\", kErrorBadPathName},
                                           PathCase{"separator alone", u"\\", kErrorBadPathName},
                                           PathCase{"NUL in a name", u"A\0B"s, kErrorInvalidParameter},
                                           PathCase{"name of 256 characters",
                                                    u"A\\" + std::u16string(256, u'x'),
                                                    kErrorInvalidParameter}));

TEST_F(RegistryTest, ValueNamesWithNulAreRefusedButBackslashesAreOrdinary) {
  const KeyHandle key = Create(kCurrentUser, u"Software\\Values");
  EXPECT_EQ(SetString(key, u"A\0B"s, u"x"), kErrorInvalidParameter);
  EXPECT_EQ(registry_->QueryValue(key, u"A\0B"s, nullptr, nullptr, nullptr), kErrorInvalidParameter);
  EXPECT_EQ(SetString(key, u"C:\\Path\\Name", u"x"), kSuccess);
  EXPECT_EQ(GetString(key, u"c:\\path\\name"), u"x");
  EXPECT_EQ(Subkeys(key), std::vector<std::u16string>{});
}

TEST_F(RegistryTest, CreateKeyMakesMissingParentsAndOpenKeyDoesNot) {
  KeyHandle key = kNoKey;
  EXPECT_EQ(registry_->OpenKey(kCurrentUser, u"Software\\A\\B", &key), kErrorFileNotFound);
  EXPECT_EQ(key, kNoKey);
  EXPECT_TRUE(Subkeys(kCurrentUser).empty());

  const KeyHandle created = Create(kCurrentUser, u"Software\\A\\B");
  EXPECT_EQ(registry_->OpenKey(kCurrentUser, u"software\\a\\b", &key), kSuccess);
  EXPECT_NE(key, created);
  ASSERT_EQ(SetDword(created, u"N", 42), kSuccess);
  std::uint32_t value = 0;
  std::uint32_t size = 4;
  EXPECT_EQ(registry_->QueryValue(key, u"n", nullptr, &value, &size), kSuccess);
  EXPECT_EQ(value, 42u);

  KeyHandle software = kNoKey;
  ASSERT_EQ(registry_->OpenKey(kCurrentUser, u"Software", &software), kSuccess);
  EXPECT_EQ(Subkeys(software), std::vector<std::u16string>{u"A"});
  // The roots are separate trees.
  EXPECT_EQ(registry_->OpenKey(kLocalMachine, u"Software\\A", &key), kErrorFileNotFound);
  EXPECT_EQ(registry_->OpenKey(kClassesRoot, u"Software", &key), kErrorFileNotFound);
}

// --- Values ----------------------------------------------------------------------------

TEST_F(RegistryTest, QueryValueInTwoSteps) {
  const KeyHandle key = Create(kCurrentUser, u"Software\\Query");
  ASSERT_EQ(SetString(key, u"Text", u"Hello"), kSuccess);  // 6 characters with terminator

  ValueType type = ValueType::None;
  std::uint32_t size = 0;
  ASSERT_EQ(registry_->QueryValue(key, u"text", &type, nullptr, &size), kSuccess);
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(type, ValueType::String);

  char16_t buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  size = 10;
  EXPECT_EQ(registry_->QueryValue(key, u"Text", nullptr, buffer, &size), kErrorMoreData);
  EXPECT_EQ(size, 12u);

  size = 12;
  ASSERT_EQ(registry_->QueryValue(key, u"Text", nullptr, buffer, &size), kSuccess);
  EXPECT_EQ(std::u16string(buffer, 6), u"Hello\0"s);
  EXPECT_EQ(buffer[6], u'#');

  size = sizeof(buffer);
  ASSERT_EQ(registry_->QueryValue(key, u"Text", nullptr, buffer, &size), kSuccess);
  EXPECT_EQ(size, 12u);

  size = 77;
  EXPECT_EQ(registry_->QueryValue(key, u"Missing", &type, nullptr, &size), kErrorFileNotFound);
  EXPECT_EQ(registry_->QueryValue(key, u"Text", nullptr, buffer, nullptr), kErrorInvalidParameter);
}

TEST_F(RegistryTest, ValuesKeepTheirBytesAndType) {
  const KeyHandle key = Create(kCurrentUser, u"Software\\Bytes");
  const std::uint8_t binary[] = {0x00, 0xFF, 0x10, 0x00, 0x7F};
  ASSERT_EQ(registry_->SetValue(key, u"Binary", ValueType::Binary, binary, sizeof binary), kSuccess);
  ASSERT_EQ(registry_->SetValue(key, u"Empty", ValueType::Binary, nullptr, 0), kSuccess);
  // A string is stored as given, even without a terminator.
  const char16_t unterminated[] = {u'a', u'b'};
  ASSERT_EQ(registry_->SetValue(key, u"Raw", ValueType::String, unterminated, 4), kSuccess);
  ASSERT_EQ(SetDword(key, u"Number", 0x01020304), kSuccess);

  struct Expected {
    std::u16string name;
    ValueType type;
    std::vector<std::uint8_t> data;
  };
  const std::vector<Expected> expected = {
      {u"Binary", ValueType::Binary, {0x00, 0xFF, 0x10, 0x00, 0x7F}},
      {u"Empty", ValueType::Binary, {}},
      {u"Raw", ValueType::String, {'a', 0, 'b', 0}},
      {u"Number", ValueType::Dword, {0x04, 0x03, 0x02, 0x01}},
  };
  for (std::uint32_t i = 0; i < expected.size(); ++i) {
    std::u16string name;
    ValueType type = ValueType::None;
    std::vector<std::uint8_t> data = {0xEE};
    ASSERT_EQ(registry_->EnumValue(key, i, &name, &type, &data), kSuccess);
    EXPECT_EQ(name, expected[i].name);
    EXPECT_EQ(type, expected[i].type);
    EXPECT_EQ(data, expected[i].data);

    std::vector<std::uint8_t> queried(16, 0xEE);
    std::uint32_t size = static_cast<std::uint32_t>(queried.size());
    ASSERT_EQ(registry_->QueryValue(key, name, &type, queried.data(), &size), kSuccess);
    queried.resize(size);
    EXPECT_EQ(queried, expected[i].data);
  }
  std::uint32_t three = 3;
  EXPECT_EQ(registry_->SetValue(key, u"Short", ValueType::Dword, &three, 2), kErrorInvalidParameter);
  EXPECT_EQ(registry_->SetValue(key, u"Null", ValueType::Binary, nullptr, 3), kErrorInvalidParameter);
  EXPECT_EQ(Values(key).size(), expected.size());
}

TEST_F(RegistryTest, EnumerationFollowsCreationOrderAcrossDeletesAndReplacements) {
  const KeyHandle key = Create(kCurrentUser, u"Software\\Order");
  for (const std::u16string_view name : {u"Zeta", u"Alpha", u"Mid"}) {
    EXPECT_EQ(registry_->CloseKey(Create(key, name)), kSuccess);
    ASSERT_EQ(SetString(key, name, u"text"), kSuccess);
  }
  EXPECT_EQ(Subkeys(key), (std::vector<std::u16string>{u"Zeta", u"Alpha", u"Mid"}));
  EXPECT_EQ(Values(key), (std::vector<std::u16string>{u"Zeta", u"Alpha", u"Mid"}));

  // A replaced value keeps its place, even with a new type; a deleted and re-created one
  // goes to the end.
  ASSERT_EQ(SetDword(key, u"ZETA", 7), kSuccess);
  ASSERT_EQ(registry_->DeleteValue(key, u"alpha"), kSuccess);
  ASSERT_EQ(SetString(key, u"Alpha", u"again"), kSuccess);
  ASSERT_EQ(registry_->DeleteKey(key, u"Zeta"), kSuccess);
  EXPECT_EQ(registry_->CloseKey(Create(key, u"zeta")), kSuccess);
  EXPECT_EQ(Subkeys(key), (std::vector<std::u16string>{u"Alpha", u"Mid", u"zeta"}));
  EXPECT_EQ(Values(key), (std::vector<std::u16string>{u"Zeta", u"Mid", u"Alpha"}));
  ValueType type = ValueType::None;
  EXPECT_EQ(registry_->QueryValue(key, u"Zeta", &type, nullptr, nullptr), kSuccess);
  EXPECT_EQ(type, ValueType::Dword);

  // The order survives reopening the file.
  Reopen();
  KeyHandle reopened = kNoKey;
  ASSERT_EQ(registry_->OpenKey(kCurrentUser, u"Software\\Order", &reopened), kSuccess);
  EXPECT_EQ(Subkeys(reopened), (std::vector<std::u16string>{u"Alpha", u"Mid", u"zeta"}));
  EXPECT_EQ(Values(reopened), (std::vector<std::u16string>{u"Zeta", u"Mid", u"Alpha"}));

  std::u16string name = u"untouched";
  EXPECT_EQ(registry_->EnumKey(reopened, 3, &name), kErrorNoMoreItems);
  EXPECT_EQ(registry_->EnumValue(reopened, 1000, &name), kErrorNoMoreItems);
  EXPECT_EQ(name, u"untouched");
}

TEST_F(RegistryTest, EnumerationReportsNamesLongerThanTheCapacity) {
  const KeyHandle key = Create(kCurrentUser, u"Software\\Capacity");
  EXPECT_EQ(registry_->CloseKey(Create(key, u"TenLetters")), kSuccess);
  ASSERT_EQ(SetDword(key, u"TenLetters", 1), kSuccess);
  std::u16string name;
  EXPECT_EQ(registry_->EnumKey(key, 0, &name, 9), kErrorMoreData);
  EXPECT_EQ(registry_->EnumValue(key, 0, &name, nullptr, nullptr, 9), kErrorMoreData);
  EXPECT_EQ(registry_->EnumKey(key, 0, &name, 10), kSuccess);
  EXPECT_EQ(name, u"TenLetters");
}

TEST_F(RegistryTest, DeleteValueOfMissingValueFails) {
  const KeyHandle key = Create(kCurrentUser, u"Software\\Delete");
  EXPECT_EQ(registry_->DeleteValue(key, u"Missing"), kErrorFileNotFound);
  ASSERT_EQ(SetDword(key, u"Present", 1), kSuccess);
  EXPECT_EQ(registry_->DeleteValue(key, u"PRESENT"), kSuccess);
  EXPECT_EQ(registry_->DeleteValue(key, u"Present"), kErrorFileNotFound);
}

// --- Deleting keys -----------------------------------------------------------------------

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeSubtreeAndNothingElse) {
  const KeyHandle a = Create(kCurrentUser, u"Software\\A");
  const KeyHandle deep = Create(a, u"B\\C\\D");
  ASSERT_EQ(SetString(deep, u"Deep", u"x"), kSuccess);
  ASSERT_EQ(SetDword(a, u"Top", 1), kSuccess);
  EXPECT_EQ(registry_->CloseKey(Create(a, u"E")), kSuccess);
  const KeyHandle sibling = Create(kCurrentUser, u"Software\\AB");
  ASSERT_EQ(SetDword(sibling, u"Keep", 2), kSuccess);
  const KeyHandle sameNameElsewhere = Create(kLocalMachine, u"Software\\A\\B");
  ASSERT_EQ(SetDword(sameNameElsewhere, u"Keep", 3), kSuccess);

  KeyHandle software = kNoKey;
  ASSERT_EQ(registry_->OpenKey(kCurrentUser, u"Software", &software), kSuccess);
  ASSERT_EQ(registry_->DeleteKey(software, u"a"), kSuccess);

  KeyHandle probe = kNoKey;
  EXPECT_EQ(registry_->OpenKey(kCurrentUser, u"Software\\A", &probe), kErrorFileNotFound);
  EXPECT_EQ(Subkeys(software), std::vector<std::u16string>{u"AB"});
  EXPECT_EQ(GetDword(sibling, u"Keep"), 2u);
  EXPECT_EQ(GetDword(sameNameElsewhere, u"Keep"), 3u);

  // A re-created key of the same name starts empty.
  const KeyHandle again = Create(kCurrentUser, u"Software\\A");
  EXPECT_TRUE(Subkeys(again).empty());
  EXPECT_TRUE(Values(again).empty());
  EXPECT_EQ(registry_->DeleteKey(software, u"A"), kSuccess);
  EXPECT_EQ(registry_->DeleteKey(software, u"A"), kErrorFileNotFound);
}

TEST_F(RegistryTest, HandlesToDeletedKeysFailAndStayDeadAfterRecreation) {
  const KeyHandle a = Create(kCurrentUser, u"Software\\Gone");
  const KeyHandle child = Create(a, u"Child");
  ASSERT_EQ(registry_->DeleteKey(kCurrentUser, u"Software\\Gone"), kSuccess);
  // The key id is not reused, so the old handles do not reach the new key.
  const KeyHandle recreated = Create(kCurrentUser, u"Software\\Gone\\Child");
  ASSERT_EQ(SetDword(recreated, u"New", 1), kSuccess);

  for (const KeyHandle key : {a, child}) {
    std::u16string name;
    KeyHandle sub = kNoKey;
    std::uint32_t size = 0;
    EXPECT_EQ(registry_->QueryValue(key, u"New", nullptr, nullptr, &size), kErrorKeyDeleted);
    EXPECT_EQ(SetDword(key, u"New", 2), kErrorKeyDeleted);
    EXPECT_EQ(registry_->DeleteValue(key, u"New"), kErrorKeyDeleted);
    EXPECT_EQ(registry_->EnumKey(key, 0, &name), kErrorKeyDeleted);
    EXPECT_EQ(registry_->EnumValue(key, 0, &name), kErrorKeyDeleted);
    EXPECT_EQ(registry_->CreateKey(key, u"X", &sub), kErrorKeyDeleted);
    EXPECT_EQ(registry_->CreateKey(key, u"", &sub), kErrorKeyDeleted);
    EXPECT_EQ(registry_->OpenKey(key, u"Child", &sub), kErrorKeyDeleted);
    EXPECT_EQ(registry_->DeleteKey(key, u"Child"), kErrorKeyDeleted);
    EXPECT_EQ(registry_->CloseKey(key), kSuccess);
  }
  EXPECT_EQ(GetDword(recreated, u"New"), 1u);
}

TEST_F(RegistryTest, RootsCannotBeDeletedButAnOpenedKeyCanDeleteItself) {
  const KeyHandle key = Create(kLocalMachine, u"Software\\Self");
  for (const KeyHandle root : {kClassesRoot, kCurrentUser, kLocalMachine})
    EXPECT_EQ(registry_->DeleteKey(root, u""), kErrorAccessDenied);
  KeyHandle rootAgain = kNoKey;
  ASSERT_EQ(registry_->OpenKey(kLocalMachine, u"", &rootAgain), kSuccess);
  EXPECT_EQ(registry_->DeleteKey(rootAgain, u""), kErrorAccessDenied);
  EXPECT_EQ(Subkeys(kLocalMachine), std::vector<std::u16string>{u"Software"});

  EXPECT_EQ(registry_->DeleteKey(key, u""), kSuccess);
  KeyHandle probe = kNoKey;
  EXPECT_EQ(registry_->OpenKey(kLocalMachine, u"Software\\Self", &probe), kErrorFileNotFound);
}

// --- Handles -------------------------------------------------------------------------------

TEST_F(RegistryTest, ClosedAndUnknownHandlesAreInvalid) {
  const KeyHandle key = Create(kCurrentUser, u"Software\\Handles");
  ASSERT_EQ(registry_->CloseKey(key), kSuccess);
  for (const KeyHandle bad : {key, kNoKey, KeyHandle{0x12345}, KeyHandle{0x80000003}}) {
    std::u16string name;
    KeyHandle sub = kNoKey;
    std::uint32_t size = 0;
    EXPECT_EQ(registry_->CloseKey(bad), kErrorInvalidHandle);
    EXPECT_EQ(registry_->CreateKey(bad, u"X", &sub), kErrorInvalidHandle);
    EXPECT_EQ(registry_->OpenKey(bad, u"", &sub), kErrorInvalidHandle);
    EXPECT_EQ(registry_->QueryValue(bad, u"V", nullptr, nullptr, &size), kErrorInvalidHandle);
    EXPECT_EQ(SetDword(bad, u"V", 1), kErrorInvalidHandle);
    EXPECT_EQ(registry_->DeleteValue(bad, u"V"), kErrorInvalidHandle);
    EXPECT_EQ(registry_->EnumKey(bad, 0, &name), kErrorInvalidHandle);
    EXPECT_EQ(registry_->EnumValue(bad, 0, &name), kErrorInvalidHandle);
    EXPECT_EQ(registry_->DeleteKey(bad, u"X"), kErrorInvalidHandle);
  }
  // Closing a root does nothing; the root stays usable.
  EXPECT_EQ(registry_->CloseKey(kCurrentUser), kSuccess);
  EXPECT_EQ(registry_->CloseKey(kCurrentUser), kSuccess);
  EXPECT_EQ(Subkeys(kCurrentUser), std::vector<std::u16string>{u"Software"});
}

// --- Sharing and durability ------------------------------------------------------------

TEST_F(RegistryTest, TwoOpenRegistriesOnOneFileSeeEachOthersWrites) {
  std::string error;
  auto other = Registry::Open(File(), &error);
  ASSERT_NE(other, nullptr) << error;

  const KeyHandle mine = Create(kCurrentUser, u"Software\\Shared");
  KeyHandle theirs = kNoKey;
  ASSERT_EQ(other->OpenKey(kCurrentUser, u"SOFTWARE\\shared", &theirs), kSuccess);
  ASSERT_EQ(SetString(mine, u"Name", u"mine"), kSuccess);
  std::uint32_t size = 0;
  EXPECT_EQ(other->QueryValue(theirs, u"name", nullptr, nullptr, &size), kSuccess);
  EXPECT_EQ(size, 10u);

  std::uint32_t value = 99;
  ASSERT_EQ(other->SetValue(theirs, u"Name", ValueType::Dword, &value, 4), kSuccess);
  KeyHandle sub = kNoKey;
  ASSERT_EQ(other->CreateKey(theirs, u"FromOther", &sub), kSuccess);
  EXPECT_EQ(GetDword(mine, u"Name"), 99u);
  EXPECT_EQ(Subkeys(mine), std::vector<std::u16string>{u"FromOther"});

  // A delete through one is seen as a deleted key through the other.
  ASSERT_EQ(registry_->DeleteKey(kCurrentUser, u"Software\\Shared"), kSuccess);
  EXPECT_EQ(other->SetValue(sub, u"Late", ValueType::Dword, &value, 4), kErrorKeyDeleted);
  EXPECT_EQ(other->QueryValue(theirs, u"Name", nullptr, nullptr, &size), kErrorKeyDeleted);
}

TEST_F(RegistryTest, ConcurrentWritersThroughTwoConnectionsLoseNothing) {
  std::string error;
  auto other = Registry::Open(File(), &error);
  ASSERT_NE(other, nullptr) << error;
  constexpr std::uint32_t kWrites = 200;
  const auto writer = [](Registry* registry, std::u16string path, int* failures) {
    KeyHandle key = kNoKey;
    if (registry->CreateKey(kCurrentUser, path, &key) != kSuccess) ++*failures;
    for (std::uint32_t i = 0; i < kWrites; ++i) {
      const std::u16string name = u"V" + std::u16string(1, u'A' + i % 26) + std::u16string(i / 26 + 1, u'x');
      if (registry->SetValue(key, name, ValueType::Dword, &i, 4) != kSuccess) ++*failures;
    }
    EXPECT_EQ(registry->CloseKey(key), kSuccess);
  };
  int failures[4] = {};
  std::thread t1(writer, registry_.get(), u"Software\\One", &failures[0]);
  std::thread t2(writer, other.get(), u"Software\\Two", &failures[1]);
  std::thread t3(writer, registry_.get(), u"Software\\Three", &failures[2]);
  std::thread t4(writer, other.get(), u"Software\\One", &failures[3]);
  t1.join();
  t2.join();
  t3.join();
  t4.join();
  for (const int f : failures) EXPECT_EQ(f, 0);
  Reopen();
  for (const std::u16string_view path : {u"Software\\One", u"Software\\Two", u"Software\\Three"}) {
    KeyHandle key = kNoKey;
    ASSERT_EQ(registry_->OpenKey(kCurrentUser, path, &key), kSuccess);
    EXPECT_EQ(Values(key).size(), kWrites);
  }
}

enum class Death { Exit, Kill };

class RegistryDurabilityTest : public ::testing::TestWithParam<Death> {
 protected:
  testing_support::ScratchFolder folder_;
};

// The child writes through its own connection and dies without closing it; the parent
// holds no connection across the fork.
TEST_P(RegistryDurabilityTest, WritesSurviveTheProcessDyingRightAfterTheCall) {
  const std::filesystem::path file = folder_.Path() / "registry.sqlite3";
  constexpr std::uint32_t kValues = 50;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::string error;
    auto registry = Registry::Open(file, &error);
    if (!registry) _exit(10);
    KeyHandle key = kNoKey;
    if (registry->CreateKey(kCurrentUser, u"Software\\Durable", &key) != kSuccess) _exit(11);
    for (std::uint32_t i = 0; i < kValues; ++i) {
      const std::u16string name =
          u"Value" + std::u16string(1, u'0' + i / 10) + std::u16string(1, u'0' + i % 10);
      if (registry->SetValue(key, name, ValueType::Dword, &i, 4) != kSuccess) _exit(12);
    }
    if (GetParam() == Death::Kill) raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (GetParam() == Death::Kill) {
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
  } else {
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
  }

  std::string error;
  auto registry = Registry::Open(file, &error);
  ASSERT_NE(registry, nullptr) << error;
  KeyHandle key = kNoKey;
  ASSERT_EQ(registry->OpenKey(kCurrentUser, u"Software\\Durable", &key), kSuccess);
  for (std::uint32_t i = 0; i < kValues; ++i) {
    std::u16string name;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(registry->EnumValue(key, i, &name, nullptr, &data), kSuccess);
    ASSERT_EQ(data.size(), 4u);
    std::uint32_t value = 0;
    std::memcpy(&value, data.data(), 4);
    EXPECT_EQ(value, i);
  }
  std::u16string name;
  EXPECT_EQ(registry->EnumValue(key, kValues, &name), kErrorNoMoreItems);
}

INSTANTIATE_TEST_SUITE_P(Durability, RegistryDurabilityTest, ::testing::Values(Death::Exit, Death::Kill),
                         [](const auto& info) { return info.param == Death::Kill ? "Killed" : "Exited"; });

// Processes that start together on a device without a registry file all find one sound
// registry and lose no write. Each round uses a new file; the children are released at once.
TEST(RegistryProcessTest, SeveralProcessesCreateAndWriteOneRegistryAtOnce) {
  testing_support::ScratchFolder folder;
  constexpr int kRounds = 10;
  constexpr int kProcesses = 6;
  constexpr std::uint32_t kValues = 20;
  for (int round = 0; round < kRounds; ++round) {
    const std::filesystem::path file = folder.Path() / ("registry" + std::to_string(round) + ".sqlite3");
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
      const pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        close(gate[1]);
        char byte;
        if (read(gate[0], &byte, 1) != 0) _exit(9);
        std::string error;
        auto registry = Registry::Open(file, &error);
        if (!registry) _exit(10);
        KeyHandle key = kNoKey;
        if (registry->CreateKey(kCurrentUser, u"Software\\Race", &key) != kSuccess) _exit(11);
        for (std::uint32_t i = 0; i < kValues; ++i) {
          const std::u16string name = std::u16string(1, u'a' + p) + std::u16string(1, u'a' + i);
          if (registry->SetValue(key, name, ValueType::Dword, &i, 4) != kSuccess) _exit(12);
        }
        _exit(0);
      }
      children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "round " << round << ": child ended with status " << status;
    }
    std::string error;
    auto registry = Registry::Open(file, &error);
    ASSERT_NE(registry, nullptr) << error;
    KeyHandle key = kNoKey;
    ASSERT_EQ(registry->OpenKey(kCurrentUser, u"Software\\Race", &key), kSuccess);
    std::uint32_t count = 0;
    std::u16string name;
    while (registry->EnumValue(key, count, &name) == kSuccess) ++count;
    EXPECT_EQ(count, kProcesses * kValues) << "round " << round;
  }
}

TEST_F(RegistryTest, ManyThreadsShareOneRegistry) {
  constexpr int kThreads = 4;
  constexpr std::uint32_t kWrites = 100;
  std::vector<std::thread> threads;
  std::atomic<int> failures = 0;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::u16string path = u"Software\\Thread" + std::u16string(1, u'0' + t);
      for (std::uint32_t i = 0; i < kWrites; ++i) {
        KeyHandle key = kNoKey;
        if (registry_->CreateKey(kCurrentUser, path, &key) != kSuccess) ++failures;
        const std::u16string name =
            u"N" + std::u16string(1, u'a' + i % 26) + std::u16string(i / 26 + 1, u'z');
        if (registry_->SetValue(key, name, ValueType::Dword, &i, 4) != kSuccess) ++failures;
        if (registry_->CloseKey(key) != kSuccess) ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  KeyHandle software = kNoKey;
  ASSERT_EQ(registry_->OpenKey(kCurrentUser, u"Software", &software), kSuccess);
  const std::vector<std::u16string> keys = Subkeys(software);
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(kThreads));
  for (const std::u16string& name : keys) {
    KeyHandle key = kNoKey;
    ASSERT_EQ(registry_->OpenKey(software, name, &key), kSuccess);
    EXPECT_EQ(Values(key).size(), kWrites);
  }
}

// --- Files that are not sound registries ------------------------------------------------

void FillRegistry(const std::filesystem::path& file) {
  std::string error;
  auto registry = Registry::Open(file, &error);
  ASSERT_NE(registry, nullptr) << error;
  KeyHandle key = kNoKey;
  ASSERT_EQ(registry->CreateKey(kCurrentUser, u"Software\\Filler", &key), kSuccess);
  const std::vector<std::uint8_t> data(200, 0x5A);
  for (int i = 0; i < 400; ++i) {
    const std::u16string name =
        u"Value" + std::u16string(1, u'A' + i % 26) + std::u16string(i / 26 + 1, u'x');
    ASSERT_EQ(registry->SetValue(key, name, ValueType::Binary, data.data(), 200), kSuccess);
  }
}

void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

struct DamageCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* message;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class RegistryDamageTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  testing_support::ScratchFolder folder_;
};

TEST_P(RegistryDamageTest, IsReportedWithTheFileNameAndLeftUntouched) {
  const std::filesystem::path file = folder_.Path() / "registry.sqlite3";
  GetParam().make(file);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const std::string before = testing_support::ReadHostFile(file);
  ASSERT_FALSE(before.empty());

  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    EXPECT_EQ(Registry::Open(file, &error), nullptr);
    EXPECT_NE(error.find("The registry file " + file.string() + " "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  }
  EXPECT_EQ(testing_support::ReadHostFile(file), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RegistryDamageTest,
    ::testing::Values(DamageCase{"Garbage",
                                 [](const std::filesystem::path& file) {
                                   std::string garbage;
                                   for (int i = 0; i < 5000; ++i) garbage += static_cast<char>(i * 37 % 251);
                                   testing_support::WriteHostFile(file, garbage);
                                 },
                                 "is damaged: file is not a database"},
                      DamageCase{"GarbledPage",
                                 [](const std::filesystem::path& file) {
                                   FillRegistry(file);
                                   std::string bytes = testing_support::ReadHostFile(file);
                                   ASSERT_GT(bytes.size(), 8 * 4096u);
                                   std::fill(bytes.begin() + 5 * 4096, bytes.begin() + 6 * 4096, '\xA5');
                                   testing_support::WriteHostFile(file, bytes);
                                 },
                                 "is damaged"},
                      DamageCase{"Truncated",
                                 [](const std::filesystem::path& file) {
                                   FillRegistry(file);
                                   std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
                                 },
                                 "is damaged"},
                      DamageCase{"TruncatedHeader",
                                 [](const std::filesystem::path& file) {
                                   FillRegistry(file);
                                   std::filesystem::resize_file(file, 50);
                                 },
                                 "is damaged"},
                      // SQLite itself takes a file of one byte for an empty one.
                      DamageCase{"OneByte",
                                 [](const std::filesystem::path& file) {
                                   testing_support::WriteHostFile(file, "x");
                                 },
                                 "is damaged: file is not a database"},
                      DamageCase{"OtherProgramsDatabase",
                                 [](const std::filesystem::path& file) {
                                   RunSql(file,
                                          "CREATE TABLE notes(text); INSERT INTO notes VALUES ('mine');");
                                 },
                                 "is not a registry"},
                      DamageCase{"NewerSchema",
                                 [](const std::filesystem::path& file) {
                                   FillRegistry(file);
                                   RunSql(file, "PRAGMA user_version = 99;");
                                 },
                                 "newer version (schema 99"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryOpenTest, EmptyFileBecomesARegistryAndAMissingFolderIsReported) {
  testing_support::ScratchFolder folder;
  const std::filesystem::path file = folder.Path() / "registry.sqlite3";
  testing_support::WriteHostFile(file, "");
  std::string error;
  auto registry = Registry::Open(file, &error);
  ASSERT_NE(registry, nullptr) << error;
  EXPECT_EQ(registry->File(), file);
  KeyHandle key = kNoKey;
  EXPECT_EQ(registry->CreateKey(kClassesRoot, u".zip", &key), kSuccess);

  const std::filesystem::path missing = folder.Path() / "no-such-folder" / "registry.sqlite3";
  EXPECT_EQ(Registry::Open(missing, &error), nullptr);
  EXPECT_NE(error.find(missing.string() + " cannot be opened"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

TEST(RegistryOpenTest, ARegistryFileThatIsALinkIsRefusedButAFolderReachedThroughOneIsNot) {
  testing_support::ScratchFolder folder;
  const std::filesystem::path real = folder.Path() / "real";
  std::filesystem::create_directories(real);
  std::string error;
  ASSERT_NE(Registry::Open(real / "registry.sqlite3", &error), nullptr) << error;
  std::filesystem::create_directory_symlink(real, folder.Path() / "linked");
  EXPECT_NE(Registry::Open(folder.Path() / "linked" / "registry.sqlite3", &error), nullptr) << error;

  // A link to a sound registry, and a dangling one whose target would be created.
  const std::filesystem::path target = folder.Path() / "target.sqlite3";
  for (const std::filesystem::path& pointed : {real / "registry.sqlite3", target}) {
    const std::filesystem::path link = folder.Path() / "device" / "registry.sqlite3";
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(pointed, link);
    EXPECT_EQ(Registry::Open(link, &error), nullptr);
    EXPECT_EQ(error, "The registry file " + link.string() +
                         " is a symbolic link: the registry is never opened through a link");
  }
  EXPECT_FALSE(std::filesystem::exists(target));
}

// --- Bounds ------------------------------------------------------------------------------

// "K\K..." of `count` levels.
std::u16string Levels(std::uint32_t count) {
  std::u16string path = u"K";
  for (std::uint32_t level = 1; level < count; ++level) path += u"\\K";
  return path;
}

TEST_F(RegistryTest, NewKeysStopAtTheDepthBoundWhileStoredDeeperKeysStillOpen) {
  const KeyHandle deepest = Create(kCurrentUser, Levels(kMaxKeyDepth));
  ASSERT_NE(deepest, kNoKey);
  KeyHandle key = kNoKey;
  // From a root or from the deepest key, one level more is refused and nothing is created.
  EXPECT_EQ(registry_->CreateKey(kCurrentUser, Levels(kMaxKeyDepth + 2), &key), kErrorInvalidParameter);
  EXPECT_EQ(registry_->CreateKey(deepest, u"Deeper", &key), kErrorInvalidParameter);
  EXPECT_EQ(key, kNoKey);
  EXPECT_EQ(Subkeys(deepest), std::vector<std::u16string>{});

  // A file may hold a deeper key from before the bound, put there by any SQLite client.
  RunSql(File(),
         "INSERT INTO reg_key(parent, name, folded) SELECT max(id), X'4F006C006400', X'6F006C006400' "
         "FROM reg_key;");
  KeyHandle old = kNoKey;
  EXPECT_EQ(registry_->OpenKey(kCurrentUser, Levels(kMaxKeyDepth) + u"\\OLD", &old), kSuccess);
  EXPECT_EQ(registry_->CreateKey(deepest, u"old", &key), kSuccess);
  EXPECT_EQ(SetDword(old, u"Value", 1), kSuccess);
  EXPECT_EQ(registry_->CreateKey(old, u"New", &key), kErrorInvalidParameter);
}

// --- Transactions ------------------------------------------------------------------------

TEST_F(RegistryTest, AFailedTransactionLeavesNothingOfItsWrites) {
  const KeyHandle kept = Create(kCurrentUser, u"Software\\Kept");
  ASSERT_EQ(SetDword(kept, u"Old", 1), kSuccess);
  KeyHandle inside = kNoKey;
  const ErrorCode result = registry_->RunAtomically([&] {
    EXPECT_EQ(SetDword(kept, u"Old", 2), kSuccess);
    EXPECT_EQ(SetDword(kept, u"New", 3), kSuccess);
    EXPECT_EQ(registry_->CreateKey(kept, u"Child\\Grandchild", &inside), kSuccess);
    EXPECT_EQ(registry_->DeleteKey(kCurrentUser, u"Software"), kSuccess);
    KeyHandle gone = kNoKey;
    EXPECT_EQ(registry_->OpenKey(kCurrentUser, u"Software", &gone), kErrorFileNotFound);
    // The failure that ends it, as a wrong-sized DWORD ends an import.
    return registry_->SetValue(kept, u"Bad", ValueType::Dword, "x", 1);
  });
  EXPECT_EQ(result, kErrorInvalidParameter);
  EXPECT_EQ(GetDword(kept, u"Old"), 1u);
  EXPECT_EQ(Values(kept), std::vector<std::u16string>{u"Old"});
  EXPECT_EQ(Subkeys(kept), std::vector<std::u16string>{});
  // The handle opened inside named a key that is gone, whose id may come back.
  EXPECT_EQ(registry_->CloseKey(inside), kErrorInvalidHandle);
  Reopen();
  EXPECT_EQ(Subkeys(kCurrentUser), std::vector<std::u16string>{u"Software"});
}

TEST_F(RegistryTest, ATransactionCommitsAtItsEndWithoutTheWritesOfAFailedCall) {
  std::string error;
  auto other = Registry::Open(File(), &error);
  ASSERT_NE(other, nullptr) << error;
  KeyHandle batch = kNoKey;
  const ErrorCode result = registry_->RunAtomically([&] {
    EXPECT_EQ(registry_->CreateKey(kCurrentUser, u"Batch", &batch), kSuccess);
    EXPECT_EQ(SetDword(batch, u"A", 1), kSuccess);
    KeyHandle seen = kNoKey;
    EXPECT_EQ(other->OpenKey(kCurrentUser, u"Batch", &seen), kErrorFileNotFound);
    // This call creates keys down to the bound before it fails; only its own part goes.
    KeyHandle deep = kNoKey;
    EXPECT_EQ(registry_->CreateKey(batch, Levels(kMaxKeyDepth), &deep), kErrorInvalidParameter);
    EXPECT_EQ(registry_->DeleteValue(batch, u"Missing"), kErrorFileNotFound);
    return kSuccess;
  });
  EXPECT_EQ(result, kSuccess);
  EXPECT_EQ(Subkeys(batch), std::vector<std::u16string>{});
  EXPECT_EQ(GetDword(batch, u"A"), 1u);
  KeyHandle seen = kNoKey;
  ASSERT_EQ(other->OpenKey(kCurrentUser, u"Batch", &seen), kSuccess);
  std::uint32_t size = 0;
  EXPECT_EQ(other->QueryValue(seen, u"A", nullptr, nullptr, &size), kSuccess);
}

}  // namespace
}  // namespace platform
