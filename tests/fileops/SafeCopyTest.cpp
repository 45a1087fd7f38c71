#include "fileops/SafeCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileSystem.h"
#include "support/ScopedFaultInjector.h"
#include "support/TempDevice.h"
#include "util/PathText.h"

namespace ferrolind {
namespace {

namespace fs = std::filesystem;
using platform::ErrorCode;
using platform::FaultPoint;

// The nth call (counted from 1) at `point` fails with `error`.
struct Fault {
  FaultPoint point;
  int nth;
  ErrorCode error;
};

enum class Outcome { Old, New, Missing };

struct Step {
  const char* name;
  std::vector<Fault> faults;
  bool targetExists = true;
  bool sourceReadOnly = false;
  ErrorCode result = platform::kSuccess;
  Outcome outcome = Outcome::New;
};

class SafeCopyTest : public ::testing::Test {
 protected:
  void Put(const std::string& path, const std::string& content) { device.WriteFile(path, content); }
  // Read from the host side, so that no check trusts the code under test; false when
  // the file cannot be opened.
  bool Read(const std::string& path, std::string* content) const {
    std::ifstream in(device.Host(path), std::ios::binary);
    if (!in) return false;
    content->assign(std::istreambuf_iterator<char>(in), {});
    return true;
  }
  std::vector<std::string> Names(const std::string& folder) const { return device.Names(folder); }

  testing_support::TempDevice device;
};

// A copy that replaces the user's file, failing at each step in turn. After every
// failure, and at every step on the way, the file is there under its own name with its
// whole old or new content, and no temporary file is left in the folder.
TEST_F(SafeCopyTest, EveryFailedStepKeepsTheTargetAndLeavesNoTemporaryFile) {
  using platform::kErrorAccessDenied;
  using platform::kErrorDiskFull;
  using platform::kErrorGenFailure;
  using platform::kErrorSharingViolation;
  using platform::kSuccess;
  // More than one chunk of the platform's copy, so that a write can fail half way.
  const std::string newContent(3 << 19, 'n');
  const std::string oldContent = "old contents";

  // clang-format off
  const Step steps[] = {
      {"nothing fails", {}},
      {"nothing fails, from a read-only file", {}, true, true},
      {"nothing fails, no target", {}, false, false, kSuccess, Outcome::New},
      {"opening the source's folder", {{FaultPoint::List, 1, kErrorGenFailure}}, true, false,
       kErrorGenFailure, Outcome::Old},
      {"opening the target's folder", {{FaultPoint::List, 2, kErrorGenFailure}}, true, false,
       kErrorGenFailure, Outcome::Old},
      {"starting the copy", {{FaultPoint::Copy, 1, kErrorAccessDenied}}, true, false,
       kErrorAccessDenied, Outcome::Old},
      {"writing the first chunk", {{FaultPoint::Write, 1, kErrorDiskFull}}, true, false, kErrorDiskFull,
       Outcome::Old},
      {"writing the second chunk", {{FaultPoint::Write, 2, kErrorDiskFull}}, true, false, kErrorDiskFull,
       Outcome::Old},
      {"putting the copy in place", {{FaultPoint::Replace, 1, kErrorSharingViolation}}, true, false,
       kErrorSharingViolation, Outcome::Old},
      {"putting a read-only copy in place", {{FaultPoint::Replace, 1, kErrorSharingViolation}}, true,
       true, kErrorSharingViolation, Outcome::Old},
      {"writing, no target", {{FaultPoint::Write, 2, kErrorDiskFull}}, false, false, kErrorDiskFull,
       Outcome::Missing},
  };
  // clang-format on

  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    fs::remove_all(device.Root());
    fs::create_directories(device.Root());
    Put("Src/a.txt", newContent);
    device.MakeFolder("Dst");
    if (step.targetExists) Put("Dst/a.txt", oldContent);
    platform::FileSystem& files = device.Get().Files();
    if (step.sourceReadOnly) {
      ASSERT_EQ(files.SetAttributes(u"\\Src\\a.txt", platform::kAttrReadOnly), kSuccess);
    }

    // Whatever the step, the target is whole whenever the copy touches the file system.
    std::map<FaultPoint, int> calls;
    int looks = 0;
    ErrorCode result;
    {
      const testing_support::ScopedFaultInjector faults(
          files, [&](FaultPoint point, std::u16string_view, std::uint64_t) {
            if (step.targetExists) {
              std::string content;
              EXPECT_TRUE(Read("Dst/a.txt", &content)) << "the target is missing";
              EXPECT_TRUE(content == oldContent || content == newContent) << "the target is torn";
              ++looks;
            }
            const int nth = ++calls[point];
            for (const Fault& fault : step.faults)
              if (fault.point == point && fault.nth == nth) return fault.error;
            return kSuccess;
          });
      result = CopyFileReplacing(u"\\Src\\a.txt", u"\\Dst\\a.txt");
    }

    EXPECT_EQ(result, step.result);
    for (const Fault& fault : step.faults) EXPECT_GE(calls[fault.point], fault.nth) << "the step never came";
    if (step.targetExists) {
      EXPECT_GT(looks, 0);
    }
    std::string content;
    switch (step.outcome) {
      case Outcome::Old:
        ASSERT_TRUE(Read("Dst/a.txt", &content));
        EXPECT_EQ(content, oldContent);
        break;
      case Outcome::New:
        ASSERT_TRUE(Read("Dst/a.txt", &content));
        EXPECT_EQ(content.size(), newContent.size());
        EXPECT_EQ(content, newContent);
        break;
      case Outcome::Missing: EXPECT_FALSE(device.Exists("Dst/a.txt")); break;
    }
    const std::vector<std::string> expected =
        step.outcome == Outcome::Missing ? std::vector<std::string>{} : std::vector<std::string>{"a.txt"};
    EXPECT_EQ(Names("Dst"), expected);
    // The source is never touched.
    ASSERT_TRUE(Read("Src/a.txt", &content));
    EXPECT_EQ(content, newContent);
    EXPECT_EQ(Names("Src"), std::vector<std::string>{"a.txt"});
    // A copy of a read-only file is read-only too.
    if (step.outcome == Outcome::New) {
      std::uint32_t attributes = 0;
      ASSERT_EQ(files.GetAttributes(u"\\Dst\\a.txt", &attributes), kSuccess);
      EXPECT_EQ((attributes & platform::kAttrReadOnly) != 0, step.sourceReadOnly);
    }
  }
}

// The complete file that ReplaceWithFile is given takes the target's place or is gone.
TEST_F(SafeCopyTest, ReplaceWithFileLeavesTheTemporaryNowhere) {
  struct Case {
    const char* name;
    bool targetReadOnly;
    bool targetIsFolder;
    ErrorCode result;
  };
  // clang-format off
  const Case cases[] = {
      {"a plain target", false, false, platform::kSuccess},
      {"a read-only target", true, false, platform::kErrorAccessDenied},
      {"a folder", false, true, platform::kErrorAccessDenied},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(device.Root());
    fs::create_directories(device.Root());
    platform::FileSystem& files = device.Get().Files();
    if (c.targetIsFolder) {
      device.MakeFolder("Dst/a.txt");
    } else {
      Put("Dst/a.txt", "old");
    }
    if (c.targetReadOnly) {
      ASSERT_EQ(files.SetAttributes(u"\\Dst\\a.txt", platform::kAttrReadOnly), platform::kSuccess);
    }
    const std::u16string temporary = TemporaryNameIn(u"\\Dst");
    Put("Dst/" + platform::ToUtf8(FileNameOf(temporary)), "new");

    EXPECT_EQ(ReplaceWithFile(temporary, u"\\Dst\\a.txt"), c.result);
    EXPECT_EQ(Names("Dst"), std::vector<std::string>{"a.txt"});
    if (!c.targetIsFolder) {
      std::string content;
      ASSERT_TRUE(Read("Dst/a.txt", &content));
      EXPECT_EQ(content, c.result == platform::kSuccess ? "new" : "old");
    }
  }
}

}  // namespace
}  // namespace ferrolind
