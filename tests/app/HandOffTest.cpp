#include "app/HandOff.h"

#include <gtest/gtest.h>

#include "platform/storage/Device.h"
#include "support/TempDevice.h"

namespace ferrolind {
namespace {

class HandOffTest : public ::testing::Test {
 protected:
  static constexpr const char* kHandOffFile = "Windows/FerrolindTemp.dat";

  HandOffTest() { device_.MakeFolder("Windows"); }

  testing_support::TempDevice device_;
};

TEST_F(HandOffTest, SecondStartWritesTheTextAsUtf16WithoutTerminator) {
  // No instance runs: the file is still written, the notification reaches nobody.
  EXPECT_EQ(HandOffToRunningInstance(device_.Dir(), u"\\a.zip"), kExitSecondStart);
  EXPECT_EQ(device_.ReadFile(kHandOffFile), std::string("\\\0a\0.\0z\0i\0p\0", 12));
}

TEST_F(HandOffTest, SecondStartWithoutArgumentWritesNothing) {
  EXPECT_EQ(HandOffToRunningInstance(device_.Dir(), u""), kExitSecondStart);
  EXPECT_FALSE(device_.Exists(kHandOffFile));
}

TEST_F(HandOffTest, OnlyAReadOfExactlyTheAnnouncedCountIsTaken) {
  const std::string text("\\\0x\0.\0z\0i\0p\0", 12);  // "\x.zip"
  struct Case {
    const char* name;
    std::string content;
    std::uint32_t announced;
    std::optional<std::u16string> result;
    bool fileStays;
  } cases[] = {
      {"exact", text, 12, u"\\x.zip", false},
      {"longer file, read up to the count", text + std::string("\0\0\0\0", 4), 12, u"\\x.zip", false},
      {"shorter file", text, 14, std::nullopt, true},
      {"nothing announced", text, 0, std::nullopt, true},
      {"odd count takes whole characters", text, 5, u"\\x", false},
      {"absurd count from outside", text, 0xFFFFFFFF, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_.WriteFile(kHandOffFile, c.content);
    EXPECT_EQ(ReadHandOff(c.announced), c.result);
    EXPECT_EQ(device_.Exists(kHandOffFile), c.fileStays);
    if (c.fileStays) {
      EXPECT_EQ(device_.ReadFile(kHandOffFile), c.content);
    }
  }
}

TEST_F(HandOffTest, MissingFileIsCreatedEmptyAndNothingHappens) {
  EXPECT_EQ(ReadHandOff(4), std::nullopt);
  EXPECT_TRUE(device_.Exists(kHandOffFile));
  EXPECT_EQ(device_.ReadFile(kHandOffFile), "");
}

}  // namespace
}  // namespace ferrolind
