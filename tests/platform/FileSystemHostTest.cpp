#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/storage/FileSystem.h"
#include "support/ScopedFaultInjector.h"
#include "tests/platform/FileSystemFixture.h"

namespace platform::test {
namespace {

namespace fs = std::filesystem;
using NameList = std::vector<std::u16string>;

// --- Fault injection ---------------------------------------------------------------------

struct FaultCase {
  const char* operation;
  FaultPoint point;
  std::u16string path;  // what the injector must be asked about
  std::function<ErrorCode(FileSystem&)> run;
};

// Every operation asks before it acts, and an injected failure leaves everything as it was.
TEST_F(FileSystemTest, EveryOperationAsksTheInjectorFirst) {
  const std::vector<FaultCase> cases = {
      {"create file", FaultPoint::Create, u"\\new.txt",
       [](FileSystem& f) {
         FileHandle h;
         return f.Open(u"\\new.txt", Access::Write, Disposition::CreateNew, 0, &h);
       }},
      {"truncate file", FaultPoint::Create, u"\\a.txt",
       [](FileSystem& f) {
         FileHandle h;
         return f.Open(u"\\a.txt", Access::Write, Disposition::TruncateExisting, 0, &h);
       }},
      {"create folder", FaultPoint::Create, u"\\NewDir",
       [](FileSystem& f) { return f.CreateDirectory(u"\\NewDir"); }},
      {"delete file", FaultPoint::Delete, u"\\a.txt", [](FileSystem& f) { return f.DeleteFile(u"\\a.txt"); }},
      {"remove folder", FaultPoint::Delete, u"\\Empty",
       [](FileSystem& f) { return f.RemoveDirectory(u"\\Empty"); }},
      {"copy", FaultPoint::Copy, u"\\a.txt",
       [](FileSystem& f) { return f.CopyFile(u"\\a.txt", u"\\b.txt", false); }},
      {"move", FaultPoint::Move, u"\\a.txt",
       [](FileSystem& f) { return f.MoveFile(u"\\a.txt", u"\\c.txt"); }},
      {"replace", FaultPoint::Replace, u"\\a.txt",
       [](FileSystem& f) { return f.ReplaceFile(u"\\a.txt", u"\\c.txt"); }},
      {"set attributes", FaultPoint::Attributes, u"\\a.txt",
       [](FileSystem& f) { return f.SetAttributes(u"\\a.txt", kAttrReadOnly); }},
      {"set times", FaultPoint::Attributes, u"\\a.txt",
       [](FileSystem& f) {
         const FileTime t = 0;
         return f.SetTimes(u"\\a.txt", nullptr, nullptr, &t);
       }},
      {"list", FaultPoint::List, u"\\*",
       [](FileSystem& f) {
         std::vector<FindData> e;
         return f.Find(u"\\*", &e);
       }},
      {"get attributes", FaultPoint::List, u"\\a.txt",
       [](FileSystem& f) {
         std::uint32_t a;
         return f.GetAttributes(u"\\a.txt", &a);
       }},
      {"read", FaultPoint::Read, u"\\a.txt",
       [](FileSystem& f) {
         FileHandle h;
         if (ErrorCode e = f.Open(u"\\a.txt", Access::Read, Disposition::OpenExisting, 0, &h); e != kSuccess)
           return e;
         char buffer[8];
         std::uint32_t done = 99;
         const ErrorCode e = h.Read(buffer, sizeof buffer, &done);
         // A failed read reads nothing.
         return e != kSuccess && done != 0 ? kErrorInvalidData : e;
       }},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.operation);
    fs::remove_all(root_);
    fs::create_directory(root_);
    Put("a.txt", "content");
    fs::create_directory(root_ / "Empty");
    int asked = 0;
    {
      const testing_support::ScopedFaultInjector failing(
          fs_, [&](FaultPoint point, std::u16string_view path, std::uint64_t) {
            if (point != c.point) return kSuccess;
            ++asked;
            EXPECT_EQ(std::u16string(path), c.path);
            return kErrorGenFailure;
          });
      EXPECT_EQ(c.run(fs_), kErrorGenFailure);
    }
    EXPECT_EQ(asked, 1);

    EXPECT_EQ(Get("a.txt"), "content");
    std::uint32_t attributes = 0;
    ASSERT_EQ(fs_.GetAttributes(u"\\a.txt", &attributes), kSuccess);
    EXPECT_EQ(attributes, kAttrNormal);
    EXPECT_TRUE(fs::is_directory(root_ / "Empty"));
    EXPECT_EQ(Names(u"\\*"), (NameList{u"a.txt", u"Empty"}));
    // Without the injector the operation works.
    EXPECT_EQ(c.run(fs_), kSuccess);
  }
}

TEST_F(FileSystemTest, AWriteFailsAfterNBytesWithDiskFull) {
  std::vector<std::uint64_t> offsets;
  const testing_support::ScopedFaultInjector full(
      fs_, [&](FaultPoint point, std::u16string_view path, std::uint64_t offset) {
        if (point != FaultPoint::Write) return kSuccess;
        EXPECT_EQ(std::u16string(path), u"\\log.bin");
        offsets.push_back(offset);
        return offset >= 10000 ? kErrorDiskFull : kSuccess;
      });
  FileHandle file;
  ASSERT_EQ(fs_.Open(u"\\log.bin", Access::Write, Disposition::CreateNew, 0, &file), kSuccess);
  const std::string chunk(4096, 'x');
  ErrorCode error = kSuccess;
  for (int i = 0; i < 5 && error == kSuccess; ++i) {
    std::uint32_t done = 0;
    error = file.Write(chunk.data(), static_cast<std::uint32_t>(chunk.size()), &done);
    if (error != kSuccess) {
      EXPECT_EQ(done, 0u);
    }
  }
  EXPECT_EQ(error, kErrorDiskFull);
  EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 4096, 8192, 12288}));
  ASSERT_EQ(file.Close(), kSuccess);
  EXPECT_EQ(fs::file_size(root_ / "log.bin"), 12288u);
}

TEST_F(FileSystemTest, ACopyThatRunsOutOfSpaceLeavesNoPartialTarget) {
  const std::string data(3 << 20, 'd');
  Put("big.bin", data);
  Put("old.bin", "old target");
  std::vector<std::uint64_t> offsets;
  const testing_support::ScopedFaultInjector full(
      fs_, [&](FaultPoint point, std::u16string_view path, std::uint64_t offset) {
        if (point != FaultPoint::Write) return kSuccess;
        offsets.push_back(offset);
        return offset >= (1u << 20) ? kErrorDiskFull : kSuccess;
      });
  EXPECT_EQ(fs_.CopyFile(u"\\big.bin", u"\\copy.bin", false), kErrorDiskFull);
  EXPECT_FALSE(Exists("copy.bin"));
  ASSERT_FALSE(offsets.empty());
  EXPECT_EQ(offsets.front(), 0u);
  EXPECT_GE(offsets.back(), 1u << 20);
  EXPECT_LT(offsets.back(), 3u << 20);
  EXPECT_EQ(fs_.CopyFile(u"\\big.bin", u"\\old.bin", false), kErrorDiskFull);
  EXPECT_EQ(Get("big.bin"), data);
}

// --- Host file systems of other kinds ------------------------------------------------------

// Mounts a fresh file system on `dir` in a mount namespace of this test process alone:
// nothing outside sees it, and it goes away with the process at the latest.
class PrivateMount {
 public:
  PrivateMount(const char* type, const fs::path& dir, const char* options) : dir_(dir) {
    static const bool isolated =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    mounted_ = isolated && mount(type, dir.c_str(), type, 0, options) == 0;
  }
  ~PrivateMount() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  PrivateMount(const PrivateMount&) = delete;
  PrivateMount& operator=(const PrivateMount&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

// A device whose root is a host file system of `Type`.
template <const char* Type, const char* Options>
class ForeignHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!mount_.Mounted()) GTEST_SKIP() << "cannot mount " << Type << " in a private namespace";
  }

  testing_support::ScratchFolder temp_;
  PrivateMount mount_{Type, temp_.Path(), Options};
  FileSystem fs_{temp_.Path()};
};

// ramfs keeps no user extended attributes at all.
constexpr char kRamfs[] = "ramfs";
constexpr char kNoOptions[] = "";
using FileSystemNoXattrTest = ForeignHostTest<kRamfs, kNoOptions>;

TEST_F(FileSystemNoXattrTest, TheExtraBitsReadAsZeroAndCannotBeSet) {
  FileHandle file;
  ASSERT_EQ(fs_.Open(u"\\a.txt", Access::Write, Disposition::CreateNew, kAttrHidden, &file), kSuccess);
  ASSERT_EQ(file.Close(), kSuccess);
  ASSERT_EQ(fs_.CreateDirectory(u"\\Folder"), kSuccess);

  std::vector<FindData> entries;
  ASSERT_EQ(fs_.Find(u"\\*.*", &entries), kSuccess);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].attributes, kAttrNormal);
  EXPECT_EQ(entries[1].attributes, kAttrDirectory);
  // No birth time here: the change time stands in.
  EXPECT_GT(entries[0].creationTime, 116444736000000000);

  EXPECT_EQ(fs_.SetAttributes(u"\\a.txt", kAttrHidden), kErrorNotSupported);
  EXPECT_EQ(fs_.SetAttributes(u"\\a.txt", kAttrReadOnly | kAttrSystem), kErrorNotSupported);
  std::uint32_t attributes = 0;
  ASSERT_EQ(fs_.GetAttributes(u"\\a.txt", &attributes), kSuccess);
  EXPECT_EQ(attributes, kAttrNormal);
  EXPECT_EQ(fs_.SetAttributes(u"\\Folder", kAttrReadOnly), kErrorNotSupported);
  EXPECT_EQ(fs_.SetAttributes(u"\\Folder", kAttrDirectory), kSuccess);

  // Read-only is the host's own write bit and works anyway.
  ASSERT_EQ(fs_.SetAttributes(u"\\a.txt", kAttrReadOnly), kSuccess);
  ASSERT_EQ(fs_.GetAttributes(u"\\a.txt", &attributes), kSuccess);
  EXPECT_EQ(attributes, kAttrReadOnly);
  EXPECT_EQ(fs_.DeleteFile(u"\\a.txt"), kErrorAccessDenied);
  ASSERT_EQ(fs_.SetAttributes(u"\\a.txt", kAttrNormal), kSuccess);

  const FileTime creation = 116444736000000000;
  const FileTime written = creation + 10'000'000;
  EXPECT_EQ(fs_.SetTimes(u"\\a.txt", &creation, nullptr, &written), kErrorNotSupported);
  FindData entry;
  ASSERT_EQ(fs_.Stat(u"\\a.txt", &entry), kSuccess);
  EXPECT_NE(entry.lastWriteTime, written);
  ASSERT_EQ(fs_.SetTimes(u"\\a.txt", nullptr, nullptr, &written), kSuccess);
  ASSERT_EQ(fs_.Stat(u"\\a.txt", &entry), kSuccess);
  EXPECT_EQ(entry.lastWriteTime, written);

  EXPECT_EQ(fs_.CopyFile(u"\\a.txt", u"\\b.txt", true), kSuccess);
  EXPECT_EQ(fs_.DeleteFile(u"\\a.txt"), kSuccess);
}

// A full host disk is the phone's full disk.
constexpr char kTmpfs[] = "tmpfs";
constexpr char kSmall[] = "size=64k";
using FileSystemFullDiskTest = ForeignHostTest<kTmpfs, kSmall>;

TEST_F(FileSystemFullDiskTest, RunningOutOfSpaceIsDiskFull) {
  const std::string data(256 * 1024, 'z');
  FileHandle file;
  ASSERT_EQ(fs_.Open(u"\\fill.bin", Access::Write, Disposition::CreateNew, 0, &file), kSuccess);
  std::uint32_t done = 0;
  EXPECT_EQ(file.Write(data.data(), static_cast<std::uint32_t>(data.size()), &done), kErrorDiskFull);
  EXPECT_LT(done, data.size());
  ASSERT_EQ(file.Close(), kSuccess);
  ASSERT_EQ(fs_.DeleteFile(u"\\fill.bin"), kSuccess);

  testing_support::ScratchFolder card;
  std::ofstream(card.Path() / "big.bin", std::ios::binary) << data;
  ASSERT_EQ(fs_.Mount(u"Card", card.Path()), kSuccess);
  EXPECT_EQ(fs_.CopyFile(u"\\Card\\big.bin", u"\\big.bin", true), kErrorDiskFull);
  std::vector<FindData> entries;
  EXPECT_EQ(fs_.Find(u"\\*.bin", &entries), kErrorFileNotFound);
  EXPECT_EQ(fs_.MoveFile(u"\\Card\\big.bin", u"\\big.bin"), kErrorDiskFull);
  EXPECT_EQ(fs::file_size(card.Path() / "big.bin"), data.size());
  EXPECT_EQ(fs_.Find(u"\\*.bin", &entries), kErrorFileNotFound);
}

// --- Threads -------------------------------------------------------------------------------

// A worker lists a folder while another thread copies, renames and deletes in it.
TEST_F(FileSystemTest, ListingWhileAnotherThreadChangesTheFolder) {
  Put("Folder/fixed.txt", "fixed");
  for (int i = 0; i < 50; ++i) Put("Folder/file" + std::to_string(i) + ".txt", "x");
  std::atomic<bool> stop{false};
  std::atomic<int> listings{0};
  std::atomic<int> failures{0};
  std::thread worker([&] {
    while (!stop.load()) {
      std::vector<FindData> entries;
      if (fs_.Find(u"\\Folder\\*.*", &entries) != kSuccess) ++failures;
      bool fixed = false;
      for (const FindData& entry : entries) fixed = fixed || entry.name == u"fixed.txt";
      if (!fixed) ++failures;
      ++listings;
    }
  });
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 10; ++i) {
      const std::u16string name = u"\\Folder\\copy" + FromUtf8(std::to_string(i)) + u".txt";
      ASSERT_EQ(fs_.CopyFile(u"\\Folder\\fixed.txt", name, false), kSuccess);
      ASSERT_EQ(fs_.MoveFile(name, name + u".moved"), kSuccess);
      ASSERT_EQ(fs_.DeleteFile(name + u".moved"), kSuccess);
    }
  }
  while (listings.load() < 5) std::this_thread::yield();
  stop = true;
  worker.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Names(u"\\Folder\\copy*"), NameList{});
}

}  // namespace
}  // namespace platform::test
