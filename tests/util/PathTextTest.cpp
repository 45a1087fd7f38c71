#include "util/PathText.h"

#include <gtest/gtest.h>

#include "platform/base/Utf.h"
#include "support/TempDevice.h"

namespace ferrolind {
namespace {

struct SplitCase {
  // Printed by the test's name, not byte by byte.
  friend void PrintTo(const SplitCase& c, std::ostream* out) { *out << platform::ToUtf8(c.path); }
  std::u16string path;
  std::u16string fileName;
  std::u16string parent;
  std::u16string extension;
};

class PathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, SplitsAtLastSeparatorAndDot) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(FileNameOf(c.path), c.fileName);
  EXPECT_EQ(ParentPathOf(c.path), c.parent);
  EXPECT_EQ(ExtensionOf(c.path), c.extension);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathSplit,
    ::testing::Values(SplitCase{u"\\", u"", u"", u"\\"}, SplitCase{u"", u"", u"", u""},
                      SplitCase{u"\\a.txt", u"a.txt", u"", u"txt"},
                      SplitCase{u"\\Docs\\archive.tar.gz", u"archive.tar.gz", u"\\Docs", u"gz"},
                      SplitCase{u"\\Docs\\README", u"README", u"\\Docs", u"\\Docs\\README"},
                      SplitCase{u"\\My Documents\\Sub\\x.ZIP", u"x.ZIP", u"\\My Documents\\Sub", u"ZIP"},
                      SplitCase{u"name", u"name", u"", u"name"},
                      SplitCase{u"\\dir.d\\file", u"file", u"\\dir.d", u"d\\file"}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return "case" + std::to_string(info.index); });

TEST(PathText, JoiningTheSplitGivesThePathBack) {
  for (std::u16string path : {u"\\a.txt", u"\\Docs\\x", u"\\a\\b\\c.d"}) {
    EXPECT_EQ(JoinPath(ParentPathOf(path), FileNameOf(path)), path);
  }
}

TEST(PathText, ZipEndingIgnoresCase) {
  struct {
    std::u16string path;
    bool zip;
  } cases[] = {{u"\\a.zip", true},  {u"\\a.ZIP", true}, {u"\\a.Zip", true},
               {u".zip", true},     {u"zip", false},    {u"\\a.zipx", false},
               {u"\\a_zip", false}, {u"", false},       {u"\\a.tar.zip", true}};
  for (const auto& c : cases) EXPECT_EQ(EndsWithZip(c.path), c.zip) << platform::ToUtf8(c.path);
}

TEST(PathText, EqualityIgnoresCaseIncludingCzechLetters) {
  EXPECT_TRUE(PathEquals(u"\\Dokumenty\\Čtení.TXT", u"\\dokumenty\\čtení.txt"));
  EXPECT_TRUE(PathEquals(u"\\ŽLUŤOUČKÝ", u"\\žluťoučký"));
  EXPECT_FALSE(PathEquals(u"\\Docs", u"\\Docs2"));
  EXPECT_FALSE(PathEquals(u"\\a", u"\\a\\"));
}

TEST(PathText, BelowIsCaseSensitiveAndNeedsSeparator) {
  struct {
    std::u16string path;
    std::u16string folder;
    bool below;
    bool belowOrEqual;
  } cases[] = {
      {u"\\Docs\\a.txt", u"\\Docs", true, true},
      {u"\\Docs2\\a.txt", u"\\Docs", false, false},  // a sibling sharing the prefix
      {u"\\Docs", u"\\Docs", false, true},
      {u"\\docs\\a.txt", u"\\Docs", false, false},  // case-sensitive on purpose
      {u"\\Doc", u"\\Docs", false, false},
      {u"\\Docs\\Sub\\deep", u"\\Docs", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPathBelow(c.path, c.folder), c.below) << platform::ToUtf8(c.path);
    EXPECT_EQ(IsPathBelow(c.path, c.folder, true), c.belowOrEqual) << platform::ToUtf8(c.path);
  }
}

TEST(PathText, ExistsFindsFilesAndFoldersOnTheDevice) {
  testing_support::TempDevice device;
  device.WriteFile("Docs/a.txt");
  EXPECT_TRUE(PathExists(u"\\Docs"));
  EXPECT_TRUE(PathExists(u"\\Docs\\a.txt"));
  EXPECT_TRUE(PathExists(u"\\docs\\A.TXT"));
  EXPECT_FALSE(PathExists(u"\\Docs\\b.txt"));
  EXPECT_FALSE(PathExists(u"\\Docs\\*.txt"));  // a pattern is not a path
  EXPECT_FALSE(PathExists(u"\\Docs\\..\\Docs"));
}

}  // namespace
}  // namespace ferrolind
