#include "app/HandOff.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/storage/Device.h"
#include "support/TempDevice.h"

namespace ferrolind {
namespace {

class HandOffTest : public ::testing::Test {
 protected:
  HandOffTest() { std::filesystem::create_directories(device_.Root() / "Windows"); }

  std::filesystem::path HostFile() const { return device_.Root() / "Windows" / "FerrolindTemp.dat"; }
  void WriteFile(const std::string& bytes) { std::ofstream(HostFile(), std::ios::binary) << bytes; }
  std::string ReadFile() const {
    std::ifstream in(HostFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing_support::TempDevice device_;
};

TEST_F(HandOffTest, SecondStartWritesTheTextAsUtf16WithoutTerminator) {
  // No instance runs: the file is still written, the notification reaches nobody.
  EXPECT_EQ(HandOffToRunningInstance(device_.Dir(), u"\\a.zip"), kExitSecondStart);
  EXPECT_EQ(ReadFile(), std::string("\\\0a\0.\0z\0i\0p\0", 12));
}

TEST_F(HandOffTest, SecondStartWithoutArgumentWritesNothing) {
  EXPECT_EQ(HandOffToRunningInstance(device_.Dir(), u""), kExitSecondStart);
  EXPECT_FALSE(std::filesystem::exists(HostFile()));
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
    WriteFile(c.content);
    EXPECT_EQ(ReadHandOff(c.announced), c.result);
    EXPECT_EQ(std::filesystem::exists(HostFile()), c.fileStays);
    if (c.fileStays) {
      EXPECT_EQ(ReadFile(), c.content);
    }
  }
}

TEST_F(HandOffTest, MissingFileIsCreatedEmptyAndNothingHappens) {
  EXPECT_EQ(ReadHandOff(4), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(HostFile()));
  EXPECT_EQ(ReadFile(), "");
}

}  // namespace
}  // namespace ferrolind
