#include <sys/stat.h>
#include <sys/statfs.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/storage/FileSystem.h"
#include "tests/platform/FileSystemFixture.h"

namespace platform::test {
namespace {

namespace fs = std::filesystem;
using NameList = std::vector<std::u16string>;

constexpr FileTime kUnixEpoch = 116444736000000000;

// --- Copy ------------------------------------------------------------------------------

TEST_F(FileSystemTest, CopyFailsIfAskedWhenTheTargetExists) {
  Put("a.txt", "new");
  Put("b.txt", "old");
  EXPECT_EQ(fs_.CopyFile(u"\\a.txt", u"\\b.txt", true), kErrorFileExists);
  EXPECT_EQ(fs_.CopyFile(u"\\a.txt", u"\\B.TXT", true), kErrorFileExists);
  EXPECT_EQ(Get("b.txt"), "old");
  ASSERT_EQ(fs_.CopyFile(u"\\a.txt", u"\\b.txt", false), kSuccess);
  EXPECT_EQ(Get("b.txt"), "new");
  EXPECT_EQ(Get("a.txt"), "new");
  EXPECT_EQ(Names(u"\\*"), (NameList{u"a.txt", u"b.txt"}));
}

TEST_F(FileSystemTest, CopyTakesDataAttributesAndLastWriteTime) {
  std::string data(3 << 20, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 4096);
  Put("Src/big.bin", data);
  fs::create_directory(root_ / "Dst");
  const FileTime written = kUnixEpoch + 12'345'678'900'000'000;
  ASSERT_EQ(fs_.SetTimes(u"\\Src\\big.bin", nullptr, nullptr, &written), kSuccess);
  ASSERT_EQ(fs_.SetAttributes(u"\\Src\\big.bin", kAttrHidden | kAttrArchive | kAttrReadOnly), kSuccess);

  ASSERT_EQ(fs_.CopyFile(u"\\Src\\big.bin", u"\\Dst\\copy.bin", true), kSuccess);
  EXPECT_EQ(Get("Dst/copy.bin"), data);
  FindData copy;
  ASSERT_EQ(fs_.Stat(u"\\Dst\\copy.bin", &copy), kSuccess);
  EXPECT_EQ(copy.attributes, kAttrHidden | kAttrArchive | kAttrReadOnly);
  EXPECT_EQ(copy.lastWriteTime, written);
  EXPECT_EQ(copy.size, data.size());
}

TEST_F(FileSystemTest, ACopyOfARomFileIsNotInRom) {
  Put("Windows/rom.dll", "code");
  ASSERT_EQ(fs_.SetAttributes(u"\\Windows\\rom.dll", kAttrInRom | kAttrRomModule | kAttrSystem), kSuccess);
  ASSERT_EQ(fs_.CopyFile(u"\\Windows\\rom.dll", u"\\copy.dll", true), kSuccess);
  EXPECT_EQ(Attributes(u"\\copy.dll"), kAttrSystem);
  EXPECT_EQ(fs_.DeleteFile(u"\\copy.dll"), kSuccess);
}

TEST_F(FileSystemTest, CopyingAFileOntoItselfLeavesItWhole) {
  Put("Docs/a.txt", "precious");
  for (const bool failIfExists : {false, true}) {
    for (const char16_t* to : {u"\\Docs\\a.txt", u"\\DOCS\\A.TXT"}) {
      EXPECT_NE(fs_.CopyFile(u"\\Docs\\a.txt", to, failIfExists), kSuccess);
      EXPECT_EQ(Get("Docs/a.txt"), "precious");
    }
  }
  // A second host name of the same file is the same file too.
  ASSERT_EQ(link((root_ / "Docs/a.txt").c_str(), (root_ / "Docs/b.txt").c_str()), 0);
  EXPECT_EQ(fs_.CopyFile(u"\\Docs\\a.txt", u"\\Docs\\b.txt", false), kErrorSharingViolation);
  EXPECT_EQ(Get("Docs/a.txt"), "precious");
}

TEST_F(FileSystemTest, CopyRefusals) {
  Put("a.txt", "a");
  fs::create_directory(root_ / "Folder");
  EXPECT_EQ(fs_.CopyFile(u"\\missing.txt", u"\\b.txt", false), kErrorFileNotFound);
  EXPECT_EQ(fs_.CopyFile(u"\\Missing\\x.txt", u"\\b.txt", false), kErrorPathNotFound);
  EXPECT_EQ(fs_.CopyFile(u"\\a.txt", u"\\Missing\\b.txt", false), kErrorPathNotFound);
  EXPECT_EQ(fs_.CopyFile(u"\\Folder", u"\\Folder2", false), kErrorAccessDenied);
  EXPECT_EQ(fs_.CopyFile(u"\\a.txt", u"\\Folder", false), kErrorAccessDenied);
  EXPECT_EQ(fs_.CopyFile(u"\\a.txt", u"\\Folder", true), kErrorFileExists);
  EXPECT_TRUE(fs::is_directory(root_ / "Folder"));
  EXPECT_FALSE(Exists("Folder2"));
  EXPECT_FALSE(Exists("b.txt"));
}

// --- Move ------------------------------------------------------------------------------

TEST_F(FileSystemTest, MoveRenamesFilesAndFolders) {
  Put("a.txt", "a");
  Put("Folder/inner.txt", "inner");
  ASSERT_EQ(fs_.MoveFile(u"\\a.txt", u"\\Folder\\b.txt"), kSuccess);
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_EQ(Get("Folder/b.txt"), "a");
  ASSERT_EQ(fs_.MoveFile(u"\\folder", u"\\Renamed"), kSuccess);
  EXPECT_EQ(Get("Renamed/inner.txt"), "inner");
  EXPECT_EQ(Names(u"\\*"), NameList{u"Renamed"});
  // Only the case changes.
  ASSERT_EQ(fs_.MoveFile(u"\\Renamed\\b.txt", u"\\Renamed\\B.TXT"), kSuccess);
  EXPECT_EQ(Names(u"\\Renamed\\*"), (NameList{u"B.TXT", u"inner.txt"}));
}

TEST_F(FileSystemTest, MoveRefusals) {
  Put("a.txt", "a");
  Put("b.txt", "b");
  Put("Folder/Sub/x.txt", "x");
  EXPECT_EQ(fs_.MoveFile(u"\\a.txt", u"\\b.txt"), kErrorAlreadyExists);
  EXPECT_EQ(fs_.MoveFile(u"\\a.txt", u"\\B.TXT"), kErrorAlreadyExists);
  EXPECT_EQ(fs_.MoveFile(u"\\a.txt", u"\\a.txt"), kErrorAlreadyExists);
  EXPECT_EQ(fs_.MoveFile(u"\\a.txt", u"\\Folder"), kErrorAlreadyExists);
  EXPECT_EQ(fs_.MoveFile(u"\\missing.txt", u"\\c.txt"), kErrorFileNotFound);
  EXPECT_EQ(fs_.MoveFile(u"\\a.txt", u"\\Missing\\c.txt"), kErrorPathNotFound);
  EXPECT_EQ(fs_.MoveFile(u"\\Folder", u"\\Folder\\Sub\\Inside"), kErrorAccessDenied);
  EXPECT_EQ(fs_.MoveFile(u"\\Folder", u"\\FOLDER\\Inside"), kErrorAccessDenied);
  EXPECT_EQ(fs_.MoveFile(u"\\", u"\\Elsewhere"), kErrorAccessDenied);
  EXPECT_EQ(Get("a.txt"), "a");
  EXPECT_EQ(Get("b.txt"), "b");
  EXPECT_EQ(Get("Folder/Sub/x.txt"), "x");
  // A folder name that only starts like the moved one is not inside it.
  ASSERT_EQ(fs_.CreateDirectory(u"\\Folder2"), kSuccess);
  EXPECT_EQ(fs_.MoveFile(u"\\Folder", u"\\Folder2\\Folder"), kSuccess);
  EXPECT_EQ(Get("Folder2/Folder/Sub/x.txt"), "x");
}

// --- Replace ---------------------------------------------------------------------------

TEST_F(FileSystemTest, ReplaceRenamesTheFileOverTheTarget) {
  Put("Docs/new.tmp", "new");
  Put("Docs/a.txt", "old");
  ASSERT_EQ(fs_.SetAttributes(u"\\Docs\\new.tmp", kAttrHidden), kSuccess);
  ASSERT_EQ(fs_.SetAttributes(u"\\Docs\\a.txt", kAttrArchive), kSuccess);
  struct stat before;
  ASSERT_EQ(stat((root_ / "Docs/new.tmp").c_str(), &before), 0);

  // Another case of the target's name finds it; the target keeps its own spelling.
  ASSERT_EQ(fs_.ReplaceFile(u"\\docs\\NEW.TMP", u"\\Docs\\A.TXT"), kSuccess);
  EXPECT_EQ(Names(u"\\Docs\\*"), NameList{u"a.txt"});
  EXPECT_EQ(Get("Docs/a.txt"), "new");
  // The very file was renamed, not copied, and its attributes came along.
  struct stat after;
  ASSERT_EQ(stat((root_ / "Docs/a.txt").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Attributes(u"\\Docs\\a.txt"), kAttrHidden);
}

TEST_F(FileSystemTest, ReplaceWithoutATargetIsARename) {
  Put("new.tmp", "new");
  fs::create_directory(root_ / "Docs");
  ASSERT_EQ(fs_.ReplaceFile(u"\\new.tmp", u"\\Docs\\Fresh.txt"), kSuccess);
  EXPECT_EQ(Names(u"\\*"), NameList{u"Docs"});
  EXPECT_EQ(Names(u"\\Docs\\*"), NameList{u"Fresh.txt"});
  EXPECT_EQ(Get("Docs/Fresh.txt"), "new");
}

// A copy of a read-only file is read-only, and it still takes its target's place.
TEST_F(FileSystemTest, AReadOnlyFileReplacesAndStaysReadOnly) {
  Put("new.tmp", "new");
  Put("a.txt", "old");
  ASSERT_EQ(fs_.SetAttributes(u"\\new.tmp", kAttrReadOnly), kSuccess);
  ASSERT_EQ(fs_.ReplaceFile(u"\\new.tmp", u"\\a.txt"), kSuccess);
  EXPECT_EQ(Names(u"\\*"), NameList{u"a.txt"});
  EXPECT_EQ(Get("a.txt"), "new");
  EXPECT_EQ(Attributes(u"\\a.txt"), kAttrReadOnly);
}

TEST_F(FileSystemTest, ReplaceRefusals) {
  struct Case {
    const char* name;
    std::u16string from;
    std::u16string to;
    ErrorCode expected;
  };
  const Case cases[] = {
      {"missing source", u"\\missing.txt", u"\\a.txt", kErrorFileNotFound},
      {"missing source folder", u"\\Missing\\x.txt", u"\\a.txt", kErrorPathNotFound},
      {"missing target folder", u"\\new.tmp", u"\\Missing\\a.txt", kErrorPathNotFound},
      {"folder as target", u"\\new.tmp", u"\\Folder", kErrorAccessDenied},
      {"empty folder as target", u"\\new.tmp", u"\\Empty", kErrorAccessDenied},
      {"folder as source", u"\\Empty", u"\\a.txt", kErrorAccessDenied},
      {"read-only target", u"\\new.tmp", u"\\ro.txt", kErrorAccessDenied},
      {"in-ROM target", u"\\new.tmp", u"\\rom.dll", kErrorAccessDenied},
      {"in-ROM source", u"\\rom.dll", u"\\a.txt", kErrorAccessDenied},
      {"the root as target", u"\\new.tmp", u"\\", kErrorAccessDenied},
      {"the root as source", u"\\", u"\\a.txt", kErrorAccessDenied},
      {"the file itself", u"\\a.txt", u"\\A.TXT", kErrorSharingViolation},
      {"a second name of the file", u"\\a.txt", u"\\link.txt", kErrorSharingViolation},
      {"a bad name", u"\\new.tmp", u"\\..\\a.txt", kErrorBadPathName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_);
    fs::create_directory(root_);
    Put("new.tmp", "new");
    Put("a.txt", "old");
    Put("ro.txt", "read-only");
    Put("rom.dll", "code");
    Put("Folder/inner.txt", "inner");
    fs::create_directory(root_ / "Empty");
    ASSERT_EQ(link((root_ / "a.txt").c_str(), (root_ / "link.txt").c_str()), 0);
    ASSERT_EQ(fs_.SetAttributes(u"\\ro.txt", kAttrReadOnly), kSuccess);
    ASSERT_EQ(fs_.SetAttributes(u"\\rom.dll", kAttrInRom), kSuccess);

    EXPECT_EQ(fs_.ReplaceFile(c.from, c.to), c.expected);
    EXPECT_EQ(Names(u"\\*"),
              (NameList{u"a.txt", u"Empty", u"Folder", u"link.txt", u"new.tmp", u"ro.txt", u"rom.dll"}));
    EXPECT_EQ(Get("new.tmp"), "new");
    EXPECT_EQ(Get("a.txt"), "old");
    EXPECT_EQ(Get("ro.txt"), "read-only");
    EXPECT_EQ(Get("rom.dll"), "code");
    EXPECT_EQ(Get("Folder/inner.txt"), "inner");
  }
}

// Another thread that looks at the target all along never finds it missing, nor with
// anything but a whole old or new content.
TEST_F(FileSystemTest, TheTargetIsNeverMissingDuringAReplace) {
  Put("a.txt", "generation 0");
  std::atomic<bool> done{false};
  std::atomic<int> missing{0};
  std::atomic<int> torn{0};
  std::thread watcher([&] {
    while (!done.load()) {
      std::ifstream in(root_ / "a.txt", std::ios::binary);
      if (!in) {
        ++missing;
        continue;
      }
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      if (text.rfind("generation ", 0) != 0) ++torn;
    }
  });
  for (int i = 1; i <= 300; ++i) {
    Put("a.tmp", "generation " + std::to_string(i));
    ASSERT_EQ(fs_.ReplaceFile(u"\\a.tmp", u"\\a.txt"), kSuccess);
  }
  done = true;
  watcher.join();
  EXPECT_EQ(missing.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(Get("a.txt"), "generation 300");
  EXPECT_EQ(Names(u"\\*"), NameList{u"a.txt"});
}

// Many files copied into one open folder: the folder's names are read once, yet a name
// that is there in another case, or that someone else made meanwhile, is replaced, and a
// read-only one is kept.
TEST_F(FileSystemTest, CopiesIntoAnOpenFolderFindEveryNameThatIsThere) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
    Put(std::string("Src/") + name, name);
  Put("Dst/B.TXT", "old b");
  Put("Dst/d.txt", "old d");
  ASSERT_EQ(fs_.SetAttributes(u"\\Dst\\d.txt", kAttrReadOnly), kSuccess);
  FolderHandle from;
  FolderHandle to;
  ASSERT_EQ(fs_.OpenFolder(u"\\Src", &from), kSuccess);
  ASSERT_EQ(fs_.OpenFolder(u"\\dst", &to), kSuccess);
  EXPECT_EQ(to.PathOf(u"x"), u"\\dst\\x");

  struct Step {
    const char* name;
    const char* madeMeanwhile;  // on the host, just before the copy
    ErrorCode result;
  };
  const Step steps[] = {
      {"a.txt", nullptr, kSuccess},            // the first file, looked up on its own
      {"b.txt", nullptr, kSuccess},            // the folder's names are read now: B.TXT
      {"c.txt", "Dst/c.txt", kSuccess},        // made after the names were read
      {"d.txt", nullptr, kErrorAccessDenied},  // read-only
      {"e.txt", nullptr, kSuccess},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.madeMeanwhile) Put(step.madeMeanwhile, "someone else's");
    const std::u16string name = FromUtf8(step.name);
    EXPECT_EQ(fs_.CopyFileReplacing(from, name, to, name), step.result);
  }
  EXPECT_EQ(Names(u"\\Dst\\*"), (NameList{u"a.txt", u"B.TXT", u"c.txt", u"d.txt", u"e.txt"}));
  EXPECT_EQ(Get("Dst/B.TXT"), "b.txt");
  EXPECT_EQ(Get("Dst/c.txt"), "c.txt");
  EXPECT_EQ(Get("Dst/d.txt"), "old d");
  EXPECT_EQ(Get("Dst/e.txt"), "e.txt");

  EXPECT_EQ(fs_.CopyFileReplacing(from, u"gone.txt", to, u"gone.txt"), kErrorFileNotFound);
  EXPECT_EQ(fs_.CopyFileReplacing(from, u"a.txt", to, u"x\\y.txt"), kErrorInvalidName);
  EXPECT_EQ(fs_.CopyFileReplacing(from, u"a.txt", from, u"A.TXT"), kErrorSharingViolation);
  FolderHandle missing;
  EXPECT_EQ(fs_.OpenFolder(u"\\Src\\a.txt", &missing), kErrorPathNotFound);
  EXPECT_EQ(fs_.CopyFileReplacing(missing, u"a.txt", to, u"a.txt"), kErrorInvalidHandle);
}

// Into a folder holding case twins a copy replaces the twin a lookup ignoring case finds,
// whichever twin the name is spelled as, for the first file and for those after it.
TEST_F(FileSystemTest, CopiesIntoAnOpenFolderReplaceTheTwinThePhoneSees) {
  for (const char* name : {"a.txt", "b.txt"}) {
    Put(std::string("Src/") + name, name);
    Put(std::string("Dst/") + name, "hidden");
    std::string shown(name);
    std::transform(shown.begin(), shown.end(), shown.begin(), ::toupper);
    Put("Dst/" + shown, "shown");
  }
  FolderHandle from;
  FolderHandle to;
  ASSERT_EQ(fs_.OpenFolder(u"\\Src", &from), kSuccess);
  ASSERT_EQ(fs_.OpenFolder(u"\\Dst", &to), kSuccess);
  for (const std::u16string name : {u"a.txt", u"b.txt"})
    EXPECT_EQ(fs_.CopyFileReplacing(from, name, to, name), kSuccess) << ToUtf8(name);
  EXPECT_EQ(Get("Dst/A.TXT"), "a.txt");
  EXPECT_EQ(Get("Dst/B.TXT"), "b.txt");
  EXPECT_EQ(Get("Dst/a.txt"), "hidden");
  EXPECT_EQ(Get("Dst/b.txt"), "hidden");
}

// --- Storage cards -----------------------------------------------------------------------

class FileSystemCardTest : public FileSystemTest {
 protected:
  testing_support::ScratchFolder card_;
};

TEST_F(FileSystemCardTest, ACardIsATopLevelFolderOfTheDevice) {
  Put("My Documents/a.txt", "a");
  WriteHostFile(card_.Path() / "Photos/p.jpg", "jpeg");
  ASSERT_EQ(fs_.Mount(u"Storage Card", card_.Path()), kSuccess);
  EXPECT_EQ(fs_.MountedCards(), NameList{u"Storage Card"});

  std::vector<FindData> entries;
  ASSERT_EQ(fs_.Find(u"\\*.*", &entries), kSuccess);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, u"My Documents");
  EXPECT_EQ(entries[0].attributes, kAttrDirectory);
  EXPECT_EQ(entries[1].name, u"Storage Card");
  EXPECT_EQ(entries[1].attributes, kAttrDirectory | kAttrTemporary);
  EXPECT_EQ(Names(u"\\Storage*"), NameList{u"Storage Card"});
  EXPECT_EQ(Names(u"\\My*"), NameList{u"My Documents"});
  FindData card;
  ASSERT_EQ(fs_.Stat(u"\\STORAGE CARD", &card), kSuccess);
  EXPECT_EQ(card.name, u"Storage Card");
  EXPECT_EQ(card.attributes, kAttrDirectory | kAttrTemporary);

  EXPECT_EQ(Names(u"\\storage card\\Photos\\*"), NameList{u"p.jpg"});
  ASSERT_EQ(WriteDevice(u"\\Storage Card\\Photos\\new.txt", "on card"), kSuccess);
  EXPECT_EQ(ReadHostFile(card_.Path() / "Photos/new.txt"), "on card");
  ASSERT_EQ(fs_.CopyFile(u"\\My Documents\\a.txt", u"\\Storage Card\\a.txt", true), kSuccess);
  EXPECT_EQ(ReadHostFile(card_.Path() / "a.txt"), "a");
  std::vector<FindData> escape;
  EXPECT_EQ(fs_.Find(u"\\Storage Card\\..\\*", &escape), kErrorBadPathName);
}

TEST_F(FileSystemCardTest, TheMountPointCannotBeRemovedRenamedOrDeleted) {
  ASSERT_EQ(fs_.Mount(u"Storage Card", card_.Path()), kSuccess);
  EXPECT_EQ(fs_.RemoveDirectory(u"\\Storage Card"), kErrorAccessDenied);
  EXPECT_EQ(fs_.DeleteFile(u"\\Storage Card"), kErrorAccessDenied);
  EXPECT_EQ(fs_.MoveFile(u"\\Storage Card", u"\\Other"), kErrorAccessDenied);
  EXPECT_EQ(fs_.SetAttributes(u"\\Storage Card", kAttrHidden), kErrorAccessDenied);
  EXPECT_EQ(fs_.CreateDirectory(u"\\storage card"), kErrorAlreadyExists);
  Put("x.txt", "x");
  EXPECT_EQ(fs_.MoveFile(u"\\x.txt", u"\\Storage Card"), kErrorAlreadyExists);
  EXPECT_TRUE(fs::is_directory(card_.Path()));
  EXPECT_FALSE(Exists("Other"));
}

// Within is decided on the items themselves, not on how their paths are spelled.
TEST_F(FileSystemCardTest, WithinComparesItemsNotSpellings) {
  Put("Docs/Sub/a.txt", "a");
  Put("Docs/b.txt", "b");
  Put("docs/c.txt", "a case twin of Docs, another folder on the host");
  WriteHostFile(card_.Path() / "Photos/p.jpg", "jpeg");
  ASSERT_EQ(fs_.Mount(u"SD", card_.Path()), kSuccess);
  struct Case {
    std::u16string inner, folder;
    ErrorCode error;
    bool within;
  };
  const Case cases[] = {
      {u"\\Docs", u"\\Docs", kSuccess, true},
      {u"\\Docs\\Sub\\a.txt", u"\\Docs", kSuccess, true},
      {u"\\Docs\\SUB", u"\\Docs\\sub", kSuccess, true},
      {u"\\Docs", u"\\Docs\\Sub", kSuccess, false},
      {u"\\Docs\\b.txt", u"\\Docs\\Sub", kSuccess, false},
      {u"\\docs\\c.txt", u"\\Docs", kSuccess, false},
      {u"\\Docs\\Sub", u"\\", kSuccess, true},
      {u"\\SD\\Photos\\p.jpg", u"\\", kSuccess, true},
      {u"\\SD\\Photos\\p.jpg", u"\\sd", kSuccess, true},
      {u"\\SD\\Photos", u"\\Docs", kSuccess, false},
      {u"\\Docs\\gone.txt", u"\\Docs", kErrorFileNotFound, false},
      {u"\\Docs", u"\\Gone", kErrorFileNotFound, false},
      {u"\\Gone\\x", u"\\Docs", kErrorPathNotFound, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.inner) + " in " + ToUtf8(c.folder));
    bool within = !c.within;
    EXPECT_EQ(fs_.IsWithin(c.inner, c.folder, &within), c.error);
    EXPECT_EQ(within, c.within);
  }
}

// A folder of the card's name made on the host after mounting stays hidden under the card.
TEST_F(FileSystemCardTest, TheCardHidesAHostFolderOfItsName) {
  ASSERT_EQ(fs_.Mount(u"Storage Card", card_.Path()), kSuccess);
  Put("storage card/root.txt", "root");
  WriteHostFile(card_.Path() / "card.txt", "card");
  std::vector<FindData> entries;
  ASSERT_EQ(fs_.Find(u"\\*", &entries), kSuccess);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, u"Storage Card");
  EXPECT_EQ(entries[0].attributes, kAttrDirectory | kAttrTemporary);
  EXPECT_EQ(Names(u"\\Storage Card\\*"), NameList{u"card.txt"});
  ASSERT_EQ(fs_.Unmount(u"Storage Card"), kSuccess);
  EXPECT_EQ(Names(u"\\Storage Card\\*"), NameList{u"root.txt"});
}

TEST_F(FileSystemCardTest, MountAndUnmountRules) {
  fs::create_directory(root_ / "Windows");
  EXPECT_EQ(fs_.Mount(u"WINDOWS", card_.Path()), kErrorAlreadyExists);
  EXPECT_EQ(fs_.Mount(u"Card\\Sub", card_.Path()), kErrorInvalidName);
  EXPECT_EQ(fs_.Mount(u"..", card_.Path()), kErrorInvalidName);
  EXPECT_EQ(fs_.Mount(u"", card_.Path()), kErrorInvalidName);
  EXPECT_EQ(fs_.Mount(u"Card", card_.Path() / "missing"), kErrorPathNotFound);
  ASSERT_EQ(fs_.Mount(u"Card", card_.Path()), kSuccess);
  EXPECT_EQ(fs_.Mount(u"CARD", card_.Path()), kErrorAlreadyExists);
  WriteHostFile(card_.Path() / "f.txt", "f");

  ASSERT_EQ(fs_.Unmount(u"card"), kSuccess);
  EXPECT_EQ(fs_.MountedCards(), NameList{});
  EXPECT_EQ(Names(u"\\*"), NameList{u"Windows"});
  std::string content;
  EXPECT_EQ(ReadDevice(u"\\Card\\f.txt", &content), kErrorPathNotFound);
  EXPECT_EQ(fs_.Unmount(u"Card"), kErrorFileNotFound);
  EXPECT_EQ(ReadHostFile(card_.Path() / "f.txt"), "f");
}

// The card on another host file system than the root, so that moves cannot rename.
class FileSystemCrossDeviceTest : public FileSystemTest {
 protected:
  void SetUp() override {
    struct stat rootStat, cardStat;
    ASSERT_EQ(stat(root_.c_str(), &rootStat), 0);
    ASSERT_FALSE(card_.Path().empty());
    ASSERT_EQ(stat(card_.Path().c_str(), &cardStat), 0);
    if (rootStat.st_dev == cardStat.st_dev)
      GTEST_SKIP() << "/dev/shm is on the same file system as /tmp here";
    ASSERT_EQ(fs_.Mount(u"Storage Card", card_.Path()), kSuccess);
  }
  testing_support::ScratchFolder card_{"/dev/shm"};
};

TEST_F(FileSystemCrossDeviceTest, MovingAFileKeepsDataAttributesAndTimes) {
  Put("a.txt", "across");
  ASSERT_EQ(fs_.SetAttributes(u"\\a.txt", kAttrHidden), kSuccess);
  const FileTime creation = kUnixEpoch + 1'111'111'111'111'111;
  const FileTime written = kUnixEpoch + 2'222'222'222'222'222;
  ASSERT_EQ(fs_.SetTimes(u"\\a.txt", &creation, nullptr, &written), kSuccess);

  ASSERT_EQ(fs_.MoveFile(u"\\a.txt", u"\\Storage Card\\b.txt"), kSuccess);
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_EQ(ReadHostFile(card_.Path() / "b.txt"), "across");
  FindData moved;
  ASSERT_EQ(fs_.Stat(u"\\Storage Card\\b.txt", &moved), kSuccess);
  EXPECT_EQ(moved.attributes, kAttrHidden);
  EXPECT_EQ(moved.creationTime, creation);
  EXPECT_EQ(moved.lastWriteTime, written);

  Put("c.txt", "c");
  EXPECT_EQ(fs_.MoveFile(u"\\c.txt", u"\\Storage Card\\B.TXT"), kErrorAlreadyExists);
  EXPECT_EQ(Get("c.txt"), "c");
}

TEST_F(FileSystemCrossDeviceTest, MovingAFolderMovesItsWholeTree) {
  WriteHostFile(card_.Path() / "Album/one.jpg", "1");
  WriteHostFile(card_.Path() / "Album/Sub/two.jpg", "22");
  fs::create_directory(card_.Path() / "Album/Empty");
  ASSERT_EQ(fs_.SetAttributes(u"\\Storage Card\\Album\\Sub\\two.jpg", kAttrReadOnly), kSuccess);
  ASSERT_EQ(fs_.SetAttributes(u"\\Storage Card\\Album\\Sub", kAttrHidden), kSuccess);

  ASSERT_EQ(fs_.MoveFile(u"\\Storage Card\\Album", u"\\Album"), kSuccess);
  EXPECT_FALSE(fs::exists(card_.Path() / "Album"));
  EXPECT_EQ(Get("Album/one.jpg"), "1");
  EXPECT_EQ(Get("Album/Sub/two.jpg"), "22");
  EXPECT_TRUE(fs::is_directory(root_ / "Album/Empty"));
  EXPECT_EQ(Attributes(u"\\Album\\Sub\\two.jpg"), kAttrReadOnly);
  EXPECT_EQ(Attributes(u"\\Album\\Sub"), kAttrDirectory | kAttrHidden);
  EXPECT_EQ(Names(u"\\Album\\*"), (NameList{u"Empty", u"one.jpg", u"Sub"}));
}

// A rename cannot cross host file systems, and a replace is nothing but a rename.
TEST_F(FileSystemCrossDeviceTest, ReplaceDoesNotCrossToTheCard) {
  Put("new.tmp", "new");
  WriteHostFile(card_.Path() / "a.txt", "old");
  EXPECT_EQ(fs_.ReplaceFile(u"\\new.tmp", u"\\Storage Card\\a.txt"), kErrorNotSameDevice);
  EXPECT_EQ(Get("new.tmp"), "new");
  EXPECT_EQ(ReadHostFile(card_.Path() / "a.txt"), "old");
}

TEST_F(FileSystemCrossDeviceTest, AProtectedFileDoesNotMoveToTheCard) {
  Put("ro.txt", "ro");
  ASSERT_EQ(fs_.SetAttributes(u"\\ro.txt", kAttrReadOnly), kSuccess);
  EXPECT_EQ(fs_.MoveFile(u"\\ro.txt", u"\\Storage Card\\ro.txt"), kErrorAccessDenied);
  EXPECT_EQ(Get("ro.txt"), "ro");
  EXPECT_FALSE(fs::exists(card_.Path() / "ro.txt"));
}

}  // namespace
}  // namespace platform::test
