#include "app/HandOff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Messages.h"
#include "platform/storage/Device.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowDirectory.h"
#include "resources/CommandIds.h"
#include "support/TempDevice.h"

namespace ferrolind {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAnother = "another instance runs on this device";

// The running instance's window as the test plays it: it only notes the hand-off
// notifications' byte counts.
class Notified : public platform::Window {
 public:
  platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                               platform::LParam lParam) override {
    if (message == platform::WM_COMMAND && platform::LoWord(wParam) == kCmdReadHandOff)
      counts.push_back(lParam);
    return DefaultProc(message, wParam, lParam);
  }
  std::vector<platform::LParam> counts;
};

class HandOffTest : public ::testing::Test {
 protected:
  static constexpr const char* kHandOffFile = "Windows/FerrolindTemp.dat";

  HandOffTest() { device_.MakeFolder("Windows"); }

  // Makes the test's window reachable as the running instance's.
  void Publish() {
    ASSERT_TRUE(window_.Create(platform::kNoWindow, kInstanceIdentifier, u"Ferrolind", platform::WS_VISIBLE,
                               platform::kWorkArea, 0));
    std::string error;
    ASSERT_TRUE(directory_.Publish(
        kInstanceIdentifier, window_.Handle(),
        [](std::uint32_t, platform::WParam, platform::LParam) { return true; }, &error))
        << error;
  }

  // A bounded wait for the notification, so one that never comes fails the test.
  void PumpUntilNotified() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (window_.counts.empty() && std::chrono::steady_clock::now() < deadline) {
      desktop_.PumpUntilIdle();
      std::this_thread::sleep_for(10ms);
    }
  }

  testing_support::TempDevice device_;
  platform::Desktop desktop_;
  Notified window_;
  platform::WindowDirectory directory_{desktop_, device_.Dir()};
};

// The second start writes the text as UTF-16 without terminator, announces its byte
// count and returns only once the running instance has read and deleted the file.
TEST_F(HandOffTest, SecondStartWaitsUntilTheRunningInstanceTookTheText) {
  Publish();
  std::string report;
  std::thread second([&] { HandOffToRunningInstance(device_.Dir(), u"\\a.zip", &report); });
  PumpUntilNotified();
  ASSERT_EQ(window_.counts, std::vector<platform::LParam>{12});
  EXPECT_EQ(device_.ReadFile(kHandOffFile), std::string("\\\0a\0.\0z\0i\0p\0", 12));
  EXPECT_EQ(ReadHandOff(12), u"\\a.zip");
  second.join();
  EXPECT_EQ(report, std::string(kAnother) + "; the argument was handed to it");
  EXPECT_FALSE(device_.Exists(kHandOffFile));
}

// A hand-off that cannot be made says why and leaves no file for a later reader.
TEST_F(HandOffTest, SecondStartThatCannotHandOverLeavesNoFile) {
  struct Case {
    const char* name;
    bool instanceReachable;
    std::u16string argument;
    std::string report;
  } cases[] = {
      {"no argument", true, u"", "; it was brought to the front"},
      {"no window to hand to", false, u"\\a.zip", ", but its window cannot be reached"},
      {"argument longer than the limit", true, std::u16string(kHandOffLimit / 2 + 1, u'x'),
       "; the argument could not be handed to it: it is longer than the hand-off file may be"},
      // The test never handles the notification.
      {"instance that does not take the file", true, u"\\a.zip",
       "; the argument could not be handed to it: the running instance did not take it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.instanceReachable && !window_.Handle()) Publish();
    testing_support::TempDevice otherDevice;
    otherDevice.MakeFolder("Windows");
    const std::filesystem::path dir = c.instanceReachable ? device_.Dir() : otherDevice.Dir();
    std::string report;
    EXPECT_EQ(HandOffToRunningInstance(dir, c.argument, &report), kExitSecondStart);
    EXPECT_EQ(report, kAnother + c.report);
    EXPECT_FALSE(otherDevice.Exists(kHandOffFile));
    EXPECT_FALSE(device_.Exists(kHandOffFile));
  }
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

// A hand-off is one command line: a count or a file above the limit is refused, however
// much of it could be read, and the file is left to the start that wrote it.
TEST_F(HandOffTest, CountsAndFilesAboveTheLimitAreRefused) {
  const std::string text("\\\0x\0.\0z\0i\0p\0", 12);
  constexpr std::uint64_t kGiB = 1ull << 30;
  struct Case {
    const char* name;
    std::uint32_t announced;
    std::uint64_t fileSize;
  } cases[] = {
      {"1 GiB announced and there", static_cast<std::uint32_t>(kGiB), kGiB},
      {"a line announced from a 1 GiB file", 12, kGiB},
      {"just above the limit", kHandOffLimit + 2, kHandOffLimit + 2},
      {"a line announced from a file just above the limit", 12, kHandOffLimit + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_.WriteFile(kHandOffFile, text);
    std::filesystem::resize_file(device_.Host(kHandOffFile), c.fileSize);  // sparse
    const auto text = ReadHandOff(c.announced);
    EXPECT_FALSE(text.has_value()) << "took " << text->size() << " characters";
    ASSERT_TRUE(device_.Exists(kHandOffFile));
    EXPECT_EQ(std::filesystem::file_size(device_.Host(kHandOffFile)), c.fileSize);
  }
  // Exactly at the limit is still a hand-off.
  device_.WriteFile(kHandOffFile, std::string(kHandOffLimit, 'x'));
  EXPECT_EQ(ReadHandOff(kHandOffLimit), std::u16string(kHandOffLimit / 2, u'x' | (u'x' << 8)));
}

TEST_F(HandOffTest, MissingFileIsNotCreated) {
  EXPECT_EQ(ReadHandOff(4), std::nullopt);
  EXPECT_FALSE(device_.Exists(kHandOffFile));
}

}  // namespace
}  // namespace ferrolind
