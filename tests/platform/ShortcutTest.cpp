#include "platform/shell/Shortcut.h"

#include <gtest/gtest.h>

#include "platform/storage/Device.h"
#include "support/ScopedFaultInjector.h"
#include "support/TempDevice.h"

namespace platform {
namespace {

TEST(ShortcutText, ParsesOnlyTheWholeFormat) {
  struct Case {
    const char* name;
    std::string bytes;
    bool parses;
    std::u16string target;
  } cases[] = {
      {"quoted path", "21#\"\\My Documents\\a.txt\"", true, u"\"\\My Documents\\a.txt\""},
      {"unquoted command", "17#\\Windows\\calc.exe", true, u"\\Windows\\calc.exe"},
      {"count in characters, text in UTF-8", "3#\xC4\x8D\xC5\xAF\x78", true, u"\u010D\u016Fx"},
      {"empty target", "0#", true, u""},
      {"count too small", "20#\"\\My Documents\\a.txt\"", false, u""},
      {"count too large", "22#\"\\My Documents\\a.txt\"", false, u""},
      {"no count", "#abc", false, u""},
      {"no hash", "3abc", false, u""},
      {"empty file", "", false, u""},
      {"only a count", "12", false, u""},
      {"a huge count", "99999999999999999999999#x", false, u""},
      {"not UTF-8", "2#\xFF\xFE", false, u""},
      {"a trailing line end counts", "3#abc\r\n", false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string target = u"untouched";
    EXPECT_EQ(ParseShortcutText(c.bytes, &target), c.parses);
    EXPECT_EQ(target, c.parses ? c.target : u"untouched");
  }
}

class ShortcutFileTest : public ::testing::Test {
 protected:
  testing_support::TempDevice device;
};

TEST_F(ShortcutFileTest, WritesReadsAndNeverReplaces) {
  ASSERT_TRUE(CreateShortcut(u"\\a.lnk", u"\"\\Můj\\a.txt\""));
  EXPECT_EQ(device.ReadFile("a.lnk"), "12#\"\\M\xC5\xAFj\\a.txt\"");
  std::u16string target;
  ASSERT_TRUE(ReadShortcut(u"\\a.lnk", &target));
  EXPECT_EQ(target, u"\"\\Můj\\a.txt\"");
  EXPECT_FALSE(CreateShortcut(u"\\a.lnk", u"\"\\b.txt\""));
  EXPECT_EQ(device.ReadFile("a.lnk"), "12#\"\\M\xC5\xAFj\\a.txt\"");
  EXPECT_FALSE(ReadShortcut(u"\\missing.lnk", &target));
}

TEST_F(ShortcutFileTest, AFailedWriteLeavesNoFile) {
  {
    const testing_support::ScopedFaultInjector full(
        device.Get().Files(), [](FaultPoint point, std::u16string_view, std::uint64_t) -> ErrorCode {
          return point == FaultPoint::Write ? kErrorDiskFull : kSuccess;
        });
    EXPECT_FALSE(CreateShortcut(u"\\a.lnk", u"\"\\b.txt\""));
  }
  EXPECT_FALSE(device.Exists("a.lnk"));
}

}  // namespace
}  // namespace platform
