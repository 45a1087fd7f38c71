#include "platform/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "platform/storage/HostAttributes.h"
#include "support/ScopedOwnerPermissions.h"
#include "tests/platform/FileSystemFixture.h"

namespace platform::test {
namespace {

namespace fs = std::filesystem;
using NameList = std::vector<std::u16string>;

constexpr FileTime kUnixEpoch = 116444736000000000;  // 1970-01-01 as FILETIME

// --- Paths ---------------------------------------------------------------------------

struct BadPath {
  std::u16string path;
  ErrorCode error;
};

void PrintTo(const BadPath& c, std::ostream* os) {
  std::string printable;
  for (const char c8 : ToUtf8(c.path)) {
    if (c8 >= 0 && c8 < 0x20) {
      printable += "^" + std::to_string(static_cast<int>(c8));
    } else {
      printable += c8;
    }
  }
  *os << '"' << printable.substr(0, 40) << '"';
}

class FileSystemBadPath : public FileSystemTest, public ::testing::WithParamInterface<BadPath> {};

// None of these may touch anything, inside the root or next to it.
TEST_P(FileSystemBadPath, IsRefusedByEveryCall) {
  const BadPath& c = GetParam();
  WriteHostFile(temp_.Path() / "outside.txt", "secret");
  Put("a/b/inside.txt", "inside");
  const std::string path = ToUtf8(c.path);

  FileHandle file;
  EXPECT_EQ(fs_.Open(c.path, Access::Write, Disposition::CreateAlways, 0, &file), c.error) << path;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(fs_.Open(c.path, Access::Read, Disposition::OpenExisting, 0, &file), c.error) << path;
  std::vector<FindData> entries;
  EXPECT_EQ(fs_.Find(c.path, &entries), c.error) << path;
  EXPECT_EQ(fs_.DeleteFile(c.path), c.error) << path;
  EXPECT_EQ(fs_.CreateDirectory(c.path), c.error) << path;
  EXPECT_EQ(fs_.RemoveDirectory(c.path), c.error) << path;
  EXPECT_EQ(fs_.SetAttributes(c.path, kAttrHidden), c.error) << path;
  EXPECT_EQ(fs_.CopyFile(u"\\a\\b\\inside.txt", c.path, false), c.error) << path;
  EXPECT_EQ(fs_.MoveFile(u"\\a\\b\\inside.txt", c.path), c.error) << path;
  fs::path host;
  EXPECT_EQ(fs_.ToHostPath(c.path, &host), c.error) << path;

  EXPECT_EQ(ReadHostFile(temp_.Path() / "outside.txt"), "secret");
  EXPECT_EQ(Get("a/b/inside.txt"), "inside");
  EXPECT_EQ(Names(u"\\*"), NameList{u"a"});
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, FileSystemBadPath,
    ::testing::Values(
        BadPath{u"\\..\\outside.txt", kErrorBadPathName}, BadPath{u"..\\outside.txt", kErrorBadPathName},
        BadPath{u"\\a\\b\\..\\..\\..\\outside.txt", kErrorBadPathName},
        BadPath{u"\\a\\..", kErrorBadPathName}, BadPath{u"\\.", kErrorBadPathName},
        BadPath{u"\\a\\.\\b", kErrorBadPathName}, BadPath{u"\\a\\\\b", kErrorBadPathName},
        BadPath{u"\\\\", kErrorBadPathName}, BadPath{u"\\a\\b\\\\", kErrorBadPathName},
        BadPath{u"\\a/../../outside.txt", kErrorInvalidName}, BadPath{u"/etc/passwd", kErrorInvalidName},
        BadPath{std::u16string(u"\\a\\x\0y", 6), kErrorInvalidName}, BadPath{u"\\a\\x:y", kErrorInvalidName},
        BadPath{u"\\a\\x\u0001y", kErrorInvalidName}, BadPath{u"\\a\\*\\b", kErrorInvalidName},
        BadPath{std::u16string(u"\\a\\x") + char16_t(0xD800), kErrorInvalidName},
        BadPath{u"\\" + std::u16string(300, u'n'), kErrorNameTooLong},
        // The host keeps 255 bytes of a name: 128 two-byte letters are too many.
        BadPath{u"\\" + std::u16string(128, u'č'), kErrorNameTooLong}));

TEST_F(FileSystemTest, RootIsTheBackslashOrNothingAndAFolderMayEndInABackslash) {
  Put("Docs/a.txt", "a");
  EXPECT_EQ(Names(u"\\*"), NameList{u"Docs"});
  EXPECT_EQ(Names(u"*"), NameList{u"Docs"});
  EXPECT_EQ(Names(u"Docs\\*"), NameList{u"a.txt"});
  fs::path host;
  ASSERT_EQ(fs_.ToHostPath(u"", &host), kSuccess);
  EXPECT_EQ(host, root_);
  ASSERT_EQ(fs_.ToHostPath(u"\\", &host), kSuccess);
  EXPECT_EQ(host, root_);
  std::uint32_t attributes = 0;
  ASSERT_EQ(fs_.GetAttributes(u"\\Docs\\", &attributes), kSuccess);
  EXPECT_EQ(attributes, kAttrDirectory);
  EXPECT_EQ(fs_.CreateDirectory(u"\\Docs\\Sub\\"), kSuccess);
  EXPECT_TRUE(fs::is_directory(root_ / "Docs/Sub"));
}

TEST_F(FileSystemTest, NamesAreFoundIgnoringCaseAndKeepTheirHostSpelling) {
  Put("Čeština/Žluťoučký Kůň.txt", "kůň");
  std::string content;
  ASSERT_EQ(ReadDevice(u"\\čEŠTINA\\žLUŤOUČKÝ kŮŇ.TXT", &content), kSuccess);
  EXPECT_EQ(content, "kůň");
  EXPECT_EQ(Names(u"\\ČEŠTINA\\ŽLUŤOUČKÝ KŮŇ.TXT"), NameList{u"Žluťoučký Kůň.txt"});
  // The same name in another case is the same file, not a second one.
  EXPECT_EQ(WriteDevice(u"\\čeština\\žluťoučký kůň.txt", "x", Disposition::CreateNew), kErrorFileExists);
  EXPECT_EQ(fs_.CreateDirectory(u"\\ČEŠTINA"), kErrorAlreadyExists);
  ASSERT_EQ(WriteDevice(u"\\čeština\\ŽLUŤOUČKÝ KŮŇ.TXT", "nový"), kSuccess);
  EXPECT_EQ(Get("Čeština/Žluťoučký Kůň.txt"), "nový");
  EXPECT_EQ(Names(u"\\Čeština\\*"), NameList{u"Žluťoučký Kůň.txt"});
}

// Misses are answered from remembered folder contents; changes made on the host and
// by the device itself must both show.
TEST_F(FileSystemTest, CaseInsensitiveLookupsSeeLaterChanges) {
  Put("F/a.txt", "a");
  std::string content;
  EXPECT_EQ(ReadDevice(u"\\F\\README.TXT", &content), kErrorFileNotFound);
  ASSERT_EQ(WriteDevice(u"\\F\\Other.txt", "o", Disposition::CreateNew), kSuccess);
  EXPECT_EQ(WriteDevice(u"\\F\\OTHER.TXT", "x", Disposition::CreateNew), kErrorFileExists);
  Put("F/readme.txt", "host");
  ASSERT_EQ(ReadDevice(u"\\F\\README.TXT", &content), kSuccess);
  EXPECT_EQ(content, "host");
  fs::remove(root_ / "F/readme.txt");
  EXPECT_EQ(ReadDevice(u"\\F\\README.TXT", &content), kErrorFileNotFound);
  ASSERT_EQ(fs_.MoveFile(u"\\F\\a.txt", u"\\F\\Moved.txt"), kSuccess);
  EXPECT_EQ(fs_.CreateDirectory(u"\\F\\MOVED.TXT"), kErrorAlreadyExists);
  EXPECT_EQ(Get("F/Other.txt"), "o");
}

// Symbolic links on the host are not followed: nothing reaches past them.
TEST_F(FileSystemTest, SymbolicLinksCannotLeadOutOfTheRoot) {
  WriteHostFile(temp_.Path() / "outside/secret.txt", "secret");
  Put("a.txt", "a");
  fs::create_directory_symlink(temp_.Path() / "outside", root_ / "link");
  fs::create_symlink(temp_.Path() / "outside/secret.txt", root_ / "flink");
  fs::create_directory_symlink("..", root_ / "up");

  std::string content;
  EXPECT_EQ(ReadDevice(u"\\link\\secret.txt", &content), kErrorPathNotFound);
  EXPECT_EQ(ReadDevice(u"\\LINK\\secret.txt", &content), kErrorPathNotFound);
  EXPECT_EQ(ReadDevice(u"\\up\\outside\\secret.txt", &content), kErrorPathNotFound);
  EXPECT_EQ(ReadDevice(u"\\flink", &content), kErrorAccessDenied);
  EXPECT_EQ(WriteDevice(u"\\flink", "overwritten"), kErrorAccessDenied);
  EXPECT_EQ(WriteDevice(u"\\link\\secret.txt", "overwritten"), kErrorPathNotFound);
  EXPECT_EQ(WriteDevice(u"\\link\\new.txt", "new"), kErrorPathNotFound);
  EXPECT_EQ(fs_.CopyFile(u"\\a.txt", u"\\flink", false), kErrorAccessDenied);
  EXPECT_EQ(fs_.CopyFile(u"\\flink", u"\\copy.txt", false), kErrorAccessDenied);
  EXPECT_EQ(fs_.MoveFile(u"\\a.txt", u"\\link\\a.txt"), kErrorPathNotFound);
  EXPECT_EQ(fs_.DeleteFile(u"\\flink"), kErrorAccessDenied);
  EXPECT_EQ(fs_.DeleteFile(u"\\link\\secret.txt"), kErrorPathNotFound);
  EXPECT_EQ(fs_.SetAttributes(u"\\flink", kAttrReadOnly), kErrorAccessDenied);
  EXPECT_EQ(fs_.CreateDirectory(u"\\link\\made"), kErrorPathNotFound);
  std::vector<FindData> entries;
  EXPECT_EQ(fs_.Find(u"\\link\\*", &entries), kErrorPathNotFound);
  EXPECT_EQ(fs_.Find(u"\\flink", &entries), kErrorFileNotFound);

  EXPECT_EQ(Names(u"\\*"), NameList{u"a.txt"});
  EXPECT_EQ(ReadHostFile(temp_.Path() / "outside/secret.txt"), "secret");
  EXPECT_EQ(fs::directory_iterator(temp_.Path() / "outside")->path().filename(), "secret.txt");
  EXPECT_TRUE(fs::is_symlink(root_ / "flink"));
}

// --- Listing -------------------------------------------------------------------------

TEST_F(FileSystemTest, ListsInCaseInsensitiveOrder) {
  for (const char* name : {"b.txt", "Čaj", "Zebra", "cibule", "A.txt", "ábc"})
    Put(std::string("Folder/") + name, "x");
  fs::create_directory(root_ / "Folder/Sub");
  const NameList expected{u"A.txt", u"b.txt", u"cibule", u"Sub", u"Zebra", u"ábc", u"Čaj"};
  EXPECT_EQ(Names(u"\\Folder\\*.*"), expected);
  EXPECT_EQ(Names(u"\\Folder\\*"), expected);
}

// Host names that differ only in case are one name to the phone: every listing shows the
// one that a lookup ignoring case finds, with its own size and kind, and no other.
TEST_F(FileSystemTest, ListingShowsOneOfEachSetOfCaseTwins) {
  Put("F/upper.txt", "lower case");
  Put("F/UPPER.TXT", "UPPER");
  Put("F/Upper.Txt", "mixed case");
  Put("F/single.txt", "1");
  fs::create_directory(root_ / "F/sub");
  fs::create_directory(root_ / "F/Sub");
  Put("F/aB", "a file");
  fs::create_directory(root_ / "F/Ab");
  Put("F/ŽLUŤ", "capitals");
  Put("F/žluť", "small");
  const std::map<std::u16string, std::uint64_t> shown{
      {u"Ab", 0}, {u"single.txt", 1}, {u"Sub", 0}, {u"UPPER.TXT", 5}, {u"ŽLUŤ", 8}};

  struct Case {
    const char* name;
    FindOptions options;
  } cases[] = {{"in name order", {}}, {"sizes only", {.sizesOnly = true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FindData> entries;
    ASSERT_EQ(fs_.Find(u"\\F\\*", &entries, c.options), kSuccess);
    std::map<std::u16string, std::uint64_t> listed;
    for (const FindData& entry : entries) listed[entry.name] = entry.size;
    EXPECT_EQ(listed, shown);
    EXPECT_EQ(entries.size(), shown.size());
  }
  EXPECT_EQ(Names(u"\\F\\*"), (NameList{u"Ab", u"single.txt", u"Sub", u"UPPER.TXT", u"ŽLUŤ"}));
  EXPECT_EQ(Attributes(u"\\F\\Ab") & kAttrDirectory, kAttrDirectory);
  // Any other spelling finds the listed twin.
  for (const std::u16string spelling : {u"uPPer.txt", u"AB", u"SUB", u"Žluť"}) {
    FindData entry;
    ASSERT_EQ(fs_.Stat(u"\\F\\" + spelling, &entry), kSuccess);
    EXPECT_TRUE(shown.contains(entry.name)) << ToUtf8(entry.name);
  }
}

// A folder whose entries cannot all be looked at is no empty folder: its listing fails.
TEST_F(FileSystemTest, AFolderThatCannotBeReadFailsItsListing) {
  struct Case {
    const char* name;
    mode_t mode;
  } cases[] = {{"names but no search", 0600}, {"search but no names", 0300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("F/Locked/a.txt", "a");
    fs::create_directory(root_ / "F/Locked/In");
    ASSERT_EQ(chmod((root_ / "F/Locked").c_str(), c.mode), 0);
    for (const FindOptions& options : {FindOptions{}, FindOptions{.sizesOnly = true}}) {
      const testing_support::ScopedOwnerPermissions owner;
      ASSERT_TRUE(owner.Active());
      std::vector<FindData> entries;
      EXPECT_EQ(fs_.Find(u"\\F\\Locked\\*.*", &entries, options), kErrorAccessDenied);
      EXPECT_TRUE(entries.empty());
    }
    ASSERT_EQ(chmod((root_ / "F/Locked").c_str(), 0755), 0);
    EXPECT_EQ(Names(u"\\F\\Locked\\*"), (NameList{u"a.txt", u"In"}));
    fs::remove_all(root_ / "F");
  }
}

TEST_F(FileSystemTest, ListingCanStopEarlyOrGiveOnlySizes) {
  Put("Folder/b.txt", "12345");
  Put("Folder/a.txt", "1");
  fs::create_directory(root_ / "Folder/Sub");
  ASSERT_EQ(fs_.SetAttributes(u"\\Folder\\a.txt", kAttrHidden), kSuccess);

  std::vector<FindData> entries;
  FindOptions first;
  first.limit = 1;
  ASSERT_EQ(fs_.Find(u"\\Folder\\*.*", &entries, first), kSuccess);
  EXPECT_EQ(entries.size(), 1u);
  EXPECT_EQ(fs_.Find(u"\\Folder\\*.zip", &entries, first), kErrorFileNotFound);

  FindOptions sizes;
  sizes.sizesOnly = true;
  ASSERT_EQ(fs_.Find(u"\\Folder\\*.*", &entries, sizes), kSuccess);
  ASSERT_EQ(entries.size(), 3u);
  std::map<std::u16string, FindData> byName;
  for (const FindData& entry : entries) byName[entry.name] = entry;
  EXPECT_EQ(byName[u"b.txt"].size, 5u);
  EXPECT_EQ(byName[u"Sub"].attributes & kAttrDirectory, kAttrDirectory);
  // The stored bits are not read for totals.
  EXPECT_EQ(byName[u"a.txt"].attributes & kAttrHidden, 0u);
}

// One entry at a time: the caller may stop after any entry, and nothing more is read.
TEST_F(FileSystemTest, ListingEntryByEntryStopsWhereTheCallerSays) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
    Put(std::string("Folder/") + name, "x");
  int asked = 0;
  fs_.SetFaultInjector([&](FaultPoint point, std::u16string_view path, std::uint64_t offset) {
    if (point != FaultPoint::ListEntry) return kSuccess;
    EXPECT_EQ(std::u16string(path.substr(0, 8)), u"\\Folder\\");
    EXPECT_EQ(offset, static_cast<std::uint64_t>(asked));
    ++asked;
    return kSuccess;
  });
  const struct {
    const char* how;
    int stopAfter;  // 0: never
    std::u16string pattern;
    ErrorCode error;
    int visited;
  } cases[] = {
      {"all", 0, u"\\Folder\\*.*", kSuccess, 5},
      {"stopped after two", 2, u"\\Folder\\*.*", kSuccess, 2},
      {"stopped at the first", 1, u"\\Folder\\*.*", kSuccess, 1},
      {"no match", 0, u"\\Folder\\*.zip", kErrorFileNotFound, 0},
      {"one exact path", 0, u"\\Folder\\c.txt", kSuccess, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    asked = 0;
    NameList names;
    EXPECT_EQ(fs_.FindEach(c.pattern, FindOptions{},
                           [&](FindData&& entry) {
                             names.push_back(std::move(entry.name));
                             return static_cast<int>(names.size()) != c.stopAfter;
                           }),
              c.error);
    EXPECT_EQ(static_cast<int>(names.size()), c.visited);
    EXPECT_EQ(asked, c.visited) << "entries read";
  }

  // A failure while reading ends the listing with that error.
  fs_.SetFaultInjector([](FaultPoint point, std::u16string_view, std::uint64_t offset) {
    return point == FaultPoint::ListEntry && offset == 2 ? kErrorReadFault : kSuccess;
  });
  int visited = 0;
  EXPECT_EQ(fs_.FindEach(u"\\Folder\\*.*", FindOptions{}, [&](FindData&&) { return ++visited > 0; }),
            kErrorReadFault);
  EXPECT_EQ(visited, 2);
  std::vector<FindData> entries;
  EXPECT_EQ(fs_.Find(u"\\Folder\\*.*", &entries), kErrorReadFault);
  fs_.SetFaultInjector(nullptr);
  ASSERT_EQ(fs_.Find(u"\\Folder\\*.*", &entries), kSuccess);
  EXPECT_EQ(entries.size(), 5u);
}

struct PatternCase {
  const char16_t* pattern;
  NameList names;
  ErrorCode error = kSuccess;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << ToUtf8(c.pattern); }

class FileSystemPattern : public FileSystemTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(FileSystemPattern, ListsTheMatchingEntries) {
  for (const char* name :
       {"report.txt", "Report2.TXT", "readme", "abc", "a.b.c", "xaybz", "Česká zpráva.doc", "čtení.txt"})
    Put(std::string("F/") + name, "x");
  fs::create_directory(root_ / "F/Sub");
  const PatternCase& c = GetParam();
  ErrorCode error;
  EXPECT_EQ(Names(std::u16string(u"\\F\\") + c.pattern, &error), c.names) << ToUtf8(c.pattern);
  EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FileSystemPattern,
    ::testing::Values(PatternCase{u"*.*",
                                  {u"a.b.c", u"abc", u"readme", u"report.txt", u"Report2.TXT", u"Sub",
                                   u"xaybz", u"Česká zpráva.doc", u"čtení.txt"}},
                      PatternCase{u"*a*b*", {u"a.b.c", u"abc", u"xaybz"}},
                      PatternCase{u"*.txt", {u"report.txt", u"Report2.TXT", u"čtení.txt"}},
                      PatternCase{u"REPORT?.txt", {u"Report2.TXT"}}, PatternCase{u"???", {u"abc", u"Sub"}},
                      PatternCase{u"Č*", {u"Česká zpráva.doc", u"čtení.txt"}},
                      PatternCase{u"*ZPRÁVA*", {u"Česká zpráva.doc"}},
                      PatternCase{u"ČTENÍ.TXT", {u"čtení.txt"}}, PatternCase{u"sub", {u"Sub"}},
                      PatternCase{u"*.xyz", {}, kErrorFileNotFound},
                      PatternCase{u"nothing.txt", {}, kErrorFileNotFound}));

TEST_F(FileSystemTest, ListingReportsAttributesSizesAndTimes) {
  Put("F/plain.txt", "12345");
  Put("F/hidden.txt", "");
  Put("F/locked.txt", "abc");
  fs::create_directory(root_ / "F/Sub");
  ASSERT_EQ(fs_.SetAttributes(u"\\F\\hidden.txt", kAttrHidden | kAttrArchive), kSuccess);
  ASSERT_EQ(chmod((root_ / "F/locked.txt").c_str(), 0444), 0);
  // 1970-01-01 00:00:01.5 and 00:00:02 UTC.
  const timespec times[2] = {{1, 500'000'000}, {2, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (root_ / "F/plain.txt").c_str(), times, 0), 0);

  std::vector<FindData> entries;
  ASSERT_EQ(fs_.Find(u"\\F\\*.*", &entries), kSuccess);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, u"hidden.txt");
  EXPECT_EQ(entries[0].attributes, kAttrHidden | kAttrArchive);
  EXPECT_EQ(entries[1].name, u"locked.txt");
  EXPECT_EQ(entries[1].attributes, kAttrReadOnly);
  EXPECT_EQ(entries[1].size, 3u);
  EXPECT_EQ(entries[2].name, u"plain.txt");
  EXPECT_EQ(entries[2].attributes, kAttrNormal);
  EXPECT_EQ(entries[2].size, 5u);
  EXPECT_EQ(entries[2].lastAccessTime, kUnixEpoch + 15'000'000);
  EXPECT_EQ(entries[2].lastWriteTime, kUnixEpoch + 20'000'000);
  EXPECT_EQ(entries[3].name, u"Sub");
  EXPECT_EQ(entries[3].attributes, kAttrDirectory);
  EXPECT_EQ(entries[3].size, 0u);

  // Without a stored creation time it is the host's birth (or change) time: about now.
  const FileTime now = kUnixEpoch + static_cast<FileTime>(time(nullptr)) * 10'000'000;
  EXPECT_NEAR(static_cast<double>(entries[2].creationTime), static_cast<double>(now), 600e7);

  FindData one;
  ASSERT_EQ(fs_.Stat(u"\\f\\PLAIN.TXT", &one), kSuccess);
  EXPECT_EQ(one.name, u"plain.txt");
  EXPECT_EQ(one.lastWriteTime, entries[2].lastWriteTime);
  EXPECT_EQ(one.creationTime, entries[2].creationTime);
}

TEST_F(FileSystemTest, ListingHidesWhatThePhoneCouldNotName) {
  Put("F/good.txt", "x");
  Put("F/bad:name", "x");
  Put("F/tab\tname", "x");
  Put("F/\xff\xfe.txt", "x");
  Put("F/back\\slash", "x");
  ASSERT_EQ(mkfifo((root_ / "F/pipe").c_str(), 0644), 0);
  fs::create_symlink("good.txt", root_ / "F/link.txt");
  EXPECT_EQ(Names(u"\\F\\*"), NameList{u"good.txt"});
}

TEST_F(FileSystemTest, ListingErrorsTellAMissingFolderFromNoMatch) {
  Put("F/a.txt", "x");
  ErrorCode error;
  Names(u"\\Missing\\*", &error);
  EXPECT_EQ(error, kErrorPathNotFound);
  Names(u"\\Missing\\a.txt", &error);
  EXPECT_EQ(error, kErrorPathNotFound);
  Names(u"\\F\\a.txt\\*", &error);
  EXPECT_EQ(error, kErrorPathNotFound);
  Names(u"\\F\\*.doc", &error);
  EXPECT_EQ(error, kErrorFileNotFound);
  Names(u"\\F\\b.txt", &error);
  EXPECT_EQ(error, kErrorFileNotFound);
  fs::create_directory(root_ / "Empty");
  Names(u"\\Empty\\*.*", &error);
  EXPECT_EQ(error, kErrorFileNotFound);
}

TEST_F(FileSystemTest, SizesBeyondFourGibibytesAreReportedWhole) {
  const std::uint64_t size = 5ull << 30;
  Put("big.bin", "");
  ASSERT_EQ(truncate((root_ / "big.bin").c_str(), static_cast<off_t>(size)), 0);  // sparse
  std::vector<FindData> entries;
  ASSERT_EQ(fs_.Find(u"\\*.bin", &entries), kSuccess);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].size, size);
  FindData one;
  ASSERT_EQ(fs_.Stat(u"\\big.bin", &one), kSuccess);
  EXPECT_EQ(one.size, size);
  FileHandle file;
  ASSERT_EQ(fs_.Open(u"\\big.bin", Access::Read, Disposition::OpenExisting, 0, &file), kSuccess);
  std::uint64_t handleSize = 0;
  ASSERT_EQ(file.Size(&handleSize), kSuccess);
  EXPECT_EQ(handleSize, size);
}

// --- Attributes ----------------------------------------------------------------------

struct AttributeCase {
  bool folder;
  std::uint32_t set;
  std::uint32_t expected;
};

void PrintTo(const AttributeCase& c, std::ostream* os) {
  *os << (c.folder ? "folder " : "file ") << std::hex << "0x" << c.set;
}

class FileSystemAttributes : public FileSystemTest, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(FileSystemAttributes, RoundTrip) {
  const AttributeCase& c = GetParam();
  if (c.folder) {
    fs::create_directory(root_ / "item");
  } else {
    Put("item", "x");
  }
  // Start from a state with everything set, so that clearing is tested too.
  ASSERT_EQ(fs_.SetAttributes(u"\\item", kAttrReadOnly | kAttrHidden | kAttrSystem), kSuccess);
  ASSERT_EQ(fs_.SetAttributes(u"\\item", c.set), kSuccess);
  EXPECT_EQ(Attributes(u"\\item"), c.expected);
  FileSystem fresh(root_);  // nothing is remembered in memory
  std::uint32_t again = 0;
  ASSERT_EQ(fresh.GetAttributes(u"\\ITEM", &again), kSuccess);
  EXPECT_EQ(again, c.expected);
  if (!c.folder) {
    struct stat st;
    ASSERT_EQ(stat((root_ / "item").c_str(), &st), 0);
    EXPECT_EQ((st.st_mode & S_IWUSR) == 0, (c.expected & kAttrReadOnly) != 0);
  }
}

constexpr std::uint32_t kAllStored = kAttrHidden | kAttrSystem | kAttrArchive | kAttrTemporary |
                                     kAttrCompressed | kAttrRomStaticRef | kAttrRomModule;

INSTANTIATE_TEST_SUITE_P(
    Bits, FileSystemAttributes,
    ::testing::Values(AttributeCase{false, 0, kAttrNormal}, AttributeCase{false, kAttrNormal, kAttrNormal},
                      AttributeCase{false, kAttrReadOnly, kAttrReadOnly},
                      AttributeCase{false, kAttrHidden | kAttrArchive, kAttrHidden | kAttrArchive},
                      AttributeCase{false, kAllStored | kAttrReadOnly, kAllStored | kAttrReadOnly},
                      // The folder bit cannot be given to a file; unknown bits are dropped.
                      AttributeCase{false, kAttrDirectory | kAttrSystem, kAttrSystem},
                      AttributeCase{false, 0x8 | 0x200 | kAttrNormal, kAttrNormal},
                      AttributeCase{true, 0, kAttrDirectory},
                      AttributeCase{true, kAttrDirectory | kAttrReadOnly | kAttrHidden,
                                    kAttrDirectory | kAttrReadOnly | kAttrHidden},
                      AttributeCase{true, kAttrNormal, kAttrDirectory}));

TEST_F(FileSystemTest, StoredBitsAreALittleEndianWordAndAbsentWhenClear) {
  Put("a.txt", "x");
  const std::string host = (root_ / "a.txt").string();
  ASSERT_EQ(fs_.SetAttributes(u"\\a.txt", kAttrHidden | kAttrRomModule), kSuccess);
  unsigned char value[16];
  ASSERT_EQ(getxattr(host.c_str(), HostAttributes::kName, value, sizeof value), 4);
  EXPECT_EQ(value[0], 0x02);
  EXPECT_EQ(value[1], 0x20);
  EXPECT_EQ(value[2], 0x00);
  EXPECT_EQ(value[3], 0x00);
  ASSERT_EQ(fs_.SetAttributes(u"\\a.txt", kAttrNormal), kSuccess);
  EXPECT_EQ(getxattr(host.c_str(), HostAttributes::kName, value, sizeof value), -1);
  EXPECT_EQ(errno, ENODATA);
  // The host's own tools can mark a file, as a device image does.
  const unsigned char rom[4] = {0x40, 0, 0, 0};
  ASSERT_EQ(setxattr(host.c_str(), HostAttributes::kName, rom, sizeof rom, 0), 0);
  EXPECT_EQ(Attributes(u"\\a.txt"), kAttrInRom);
}

TEST_F(FileSystemTest, InRomEntriesKeepTheirAttributes) {
  Put("Windows/rom.dll", "rom");
  ASSERT_EQ(fs_.SetAttributes(u"\\Windows\\rom.dll", kAttrInRom | kAttrSystem), kSuccess);
  EXPECT_EQ(fs_.SetAttributes(u"\\Windows\\rom.dll", kAttrNormal), kErrorAccessDenied);
  EXPECT_EQ(Attributes(u"\\Windows\\rom.dll"), kAttrInRom | kAttrSystem);
  // A folder in ROM cannot be moved or removed either.
  fs::create_directory(root_ / "Rom");
  ASSERT_EQ(fs_.SetAttributes(u"\\Rom", kAttrInRom), kSuccess);
  EXPECT_EQ(fs_.MoveFile(u"\\Rom", u"\\Moved"), kErrorAccessDenied);
  EXPECT_EQ(fs_.RemoveDirectory(u"\\Rom"), kErrorAccessDenied);
  EXPECT_EQ(fs_.SetAttributes(u"\\Rom", 0), kErrorAccessDenied);
  EXPECT_TRUE(fs::is_directory(root_ / "Rom"));
}

TEST_F(FileSystemTest, AttributeCallsOnMissingEntries) {
  std::uint32_t attributes;
  EXPECT_EQ(fs_.GetAttributes(u"\\missing.txt", &attributes), kErrorFileNotFound);
  EXPECT_EQ(fs_.GetAttributes(u"\\missing\\a.txt", &attributes), kErrorPathNotFound);
  EXPECT_EQ(fs_.SetAttributes(u"\\missing.txt", kAttrHidden), kErrorFileNotFound);
  ASSERT_EQ(fs_.GetAttributes(u"\\", &attributes), kSuccess);
  EXPECT_EQ(attributes, kAttrDirectory);
  EXPECT_EQ(fs_.SetAttributes(u"\\", kAttrHidden), kErrorAccessDenied);
}

// --- Read-only and in-ROM files --------------------------------------------------------

struct ProtectionCase {
  const char* what;
  std::uint32_t attribute;
};

void PrintTo(const ProtectionCase& c, std::ostream* os) { *os << c.what; }

class FileSystemProtected : public FileSystemTest, public ::testing::WithParamInterface<ProtectionCase> {
 protected:
  void SetUp() override {
    Put("Windows/file.dat", "original");
    Put("other.dat", "other");
    ASSERT_EQ(fs_.SetAttributes(u"\\Windows\\file.dat", GetParam().attribute), kSuccess);
  }
};

// Root may do anything on the host, but the phone's rules hold anyway.
TEST_P(FileSystemProtected, SurvivesEveryWayOfChangingIt) {
  const std::u16string path = u"\\Windows\\file.dat";
  EXPECT_EQ(fs_.DeleteFile(path), kErrorAccessDenied);
  EXPECT_EQ(fs_.MoveFile(path, u"\\moved.dat"), kErrorAccessDenied);
  EXPECT_EQ(fs_.CopyFile(u"\\other.dat", path, false), kErrorAccessDenied);
  EXPECT_EQ(fs_.CopyFile(u"\\other.dat", u"\\WINDOWS\\FILE.DAT", false), kErrorAccessDenied);
  for (const Disposition d : {Disposition::OpenExisting, Disposition::OpenAlways, Disposition::CreateAlways,
                              Disposition::TruncateExisting}) {
    for (const Access a : {Access::Write, Access::ReadWrite}) {
      FileHandle file;
      EXPECT_EQ(fs_.Open(path, a, d, 0, &file), kErrorAccessDenied) << "disposition " << static_cast<int>(d);
      EXPECT_FALSE(file.IsOpen());
    }
  }
  // Create-always truncates even when the caller only wants to read.
  FileHandle reader;
  EXPECT_EQ(fs_.Open(path, Access::Read, Disposition::CreateAlways, 0, &reader), kErrorAccessDenied);
  const FileTime t = kUnixEpoch;
  EXPECT_EQ(fs_.SetTimes(path, nullptr, nullptr, &t), kErrorAccessDenied);

  EXPECT_EQ(Get("Windows/file.dat"), "original");
  EXPECT_FALSE(Exists("moved.dat"));
  // Reading and copying it elsewhere remain possible.
  std::string content;
  ASSERT_EQ(ReadDevice(path, &content), kSuccess);
  EXPECT_EQ(content, "original");
  ASSERT_EQ(fs_.CopyFile(path, u"\\copy.dat", true), kSuccess);
  EXPECT_EQ(Get("copy.dat"), "original");
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileSystemProtected,
                         ::testing::Values(ProtectionCase{"read-only", kAttrReadOnly},
                                           ProtectionCase{"in ROM", kAttrInRom}),
                         [](const auto& info) {
                           return info.param.attribute == kAttrReadOnly ? "ReadOnly" : "InRom";
                         });

TEST_F(FileSystemTest, ClearingReadOnlyMakesAFileChangeableAgain) {
  Put("a.txt", "x");
  ASSERT_EQ(fs_.SetAttributes(u"\\a.txt", kAttrReadOnly), kSuccess);
  ASSERT_EQ(fs_.DeleteFile(u"\\a.txt"), kErrorAccessDenied);
  ASSERT_EQ(fs_.SetAttributes(u"\\a.txt", kAttrNormal), kSuccess);
  EXPECT_EQ(fs_.DeleteFile(u"\\a.txt"), kSuccess);
  EXPECT_FALSE(Exists("a.txt"));
}

// --- Open ------------------------------------------------------------------------------

struct DispositionCase {
  Disposition disposition;
  bool exists;
  ErrorCode error;
  const char* contentAfter;  // null: the file must not exist afterwards
};

void PrintTo(const DispositionCase& c, std::ostream* os) {
  static const char* const kNames[] = {"CreateNew", "CreateAlways", "OpenExisting", "OpenAlways",
                                       "TruncateExisting"};
  *os << kNames[static_cast<int>(c.disposition)] << (c.exists ? " existing" : " missing");
}

class FileSystemDisposition : public FileSystemTest, public ::testing::WithParamInterface<DispositionCase> {};

TEST_P(FileSystemDisposition, OpensCreatesOrTruncatesAsAsked) {
  const DispositionCase& c = GetParam();
  if (c.exists) Put("f.txt", "old");
  FileHandle file;
  EXPECT_EQ(fs_.Open(u"\\f.txt", Access::ReadWrite, c.disposition, kAttrNormal, &file), c.error);
  EXPECT_EQ(file.IsOpen(), c.error == kSuccess);
  if (c.contentAfter) {
    EXPECT_EQ(Get("f.txt"), c.contentAfter);
  } else {
    EXPECT_FALSE(Exists("f.txt"));
  }
  if (c.error != kSuccess) return;
  // The handle reads what is there and writes at its position.
  char buffer[8];
  std::uint32_t done = 0;
  ASSERT_EQ(file.Read(buffer, sizeof buffer, &done), kSuccess);
  EXPECT_EQ(std::string(buffer, done), c.contentAfter);
  ASSERT_EQ(file.Write("+", 1, &done), kSuccess);
  EXPECT_EQ(done, 1u);
  ASSERT_EQ(file.Close(), kSuccess);
  EXPECT_EQ(Get("f.txt"), std::string(c.contentAfter) + "+");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileSystemDisposition,
    ::testing::Values(DispositionCase{Disposition::CreateNew, true, kErrorFileExists, "old"},
                      DispositionCase{Disposition::CreateNew, false, kSuccess, ""},
                      DispositionCase{Disposition::CreateAlways, true, kSuccess, ""},
                      DispositionCase{Disposition::CreateAlways, false, kSuccess, ""},
                      DispositionCase{Disposition::OpenExisting, true, kSuccess, "old"},
                      DispositionCase{Disposition::OpenExisting, false, kErrorFileNotFound, nullptr},
                      DispositionCase{Disposition::OpenAlways, true, kSuccess, "old"},
                      DispositionCase{Disposition::OpenAlways, false, kSuccess, ""},
                      DispositionCase{Disposition::TruncateExisting, true, kSuccess, ""},
                      DispositionCase{Disposition::TruncateExisting, false, kErrorFileNotFound, nullptr}));

TEST_F(FileSystemTest, OpenRefusalsAndHandleRules) {
  fs::create_directory(root_ / "Folder");
  Put("a.txt", "abc");
  FileHandle file;
  EXPECT_EQ(fs_.Open(u"\\Missing\\a.txt", Access::Write, Disposition::CreateAlways, 0, &file),
            kErrorPathNotFound);
  EXPECT_EQ(fs_.Open(u"\\a.txt\\b.txt", Access::Write, Disposition::CreateAlways, 0, &file),
            kErrorPathNotFound);
  EXPECT_EQ(fs_.Open(u"\\Folder", Access::Read, Disposition::OpenExisting, 0, &file), kErrorAccessDenied);
  EXPECT_EQ(fs_.Open(u"\\Folder", Access::Write, Disposition::CreateAlways, 0, &file), kErrorAccessDenied);
  EXPECT_EQ(fs_.Open(u"\\", Access::Read, Disposition::OpenExisting, 0, &file), kErrorAccessDenied);
  EXPECT_EQ(fs_.Open(u"\\a.txt", Access::Read, Disposition::TruncateExisting, 0, &file),
            kErrorInvalidParameter);
  EXPECT_TRUE(fs::is_directory(root_ / "Folder"));
  EXPECT_EQ(Get("a.txt"), "abc");

  // A handle opened for reading does not write.
  ASSERT_EQ(fs_.Open(u"\\a.txt", Access::Read, Disposition::OpenExisting, 0, &file), kSuccess);
  std::uint32_t done = 7;
  EXPECT_EQ(file.Write("x", 1, &done), kErrorAccessDenied);
  EXPECT_EQ(done, 0u);
  ASSERT_EQ(file.Close(), kSuccess);
  EXPECT_EQ(file.Close(), kErrorInvalidHandle);
  EXPECT_EQ(file.Read(&done, 1, &done), kErrorInvalidHandle);
  EXPECT_EQ(Get("a.txt"), "abc");
}

TEST_F(FileSystemTest, CreatingGivesTheFileItsAttributes) {
  FileHandle file;
  ASSERT_EQ(fs_.Open(u"\\new.txt", Access::Write, Disposition::CreateNew, kAttrReadOnly | kAttrHidden, &file),
            kSuccess);
  // The creating handle may still write.
  std::uint32_t done = 0;
  ASSERT_EQ(file.Write("data", 4, &done), kSuccess);
  ASSERT_EQ(file.Close(), kSuccess);
  EXPECT_EQ(Get("new.txt"), "data");
  EXPECT_EQ(Attributes(u"\\new.txt"), kAttrReadOnly | kAttrHidden);
  EXPECT_EQ(WriteDevice(u"\\new.txt", "more", Disposition::OpenExisting), kErrorAccessDenied);
}

// --- Delete, folders -------------------------------------------------------------------

TEST_F(FileSystemTest, DeleteFile) {
  Put("a.txt", "x");
  fs::create_directory(root_ / "Folder");
  EXPECT_EQ(fs_.DeleteFile(u"\\missing.txt"), kErrorFileNotFound);
  EXPECT_EQ(fs_.DeleteFile(u"\\Missing\\a.txt"), kErrorPathNotFound);
  EXPECT_EQ(fs_.DeleteFile(u"\\Folder"), kErrorAccessDenied);
  EXPECT_EQ(fs_.DeleteFile(u"\\"), kErrorAccessDenied);
  EXPECT_TRUE(fs::is_directory(root_ / "Folder"));
  EXPECT_EQ(fs_.DeleteFile(u"\\A.TXT"), kSuccess);
  EXPECT_FALSE(Exists("a.txt"));
}

TEST_F(FileSystemTest, CreateAndRemoveDirectory) {
  EXPECT_EQ(fs_.CreateDirectory(u"\\Docs"), kSuccess);
  EXPECT_TRUE(fs::is_directory(root_ / "Docs"));
  EXPECT_EQ(fs_.CreateDirectory(u"\\Docs"), kErrorAlreadyExists);
  EXPECT_EQ(fs_.CreateDirectory(u"\\DOCS"), kErrorAlreadyExists);
  EXPECT_EQ(fs_.CreateDirectory(u"\\"), kErrorAlreadyExists);
  EXPECT_EQ(fs_.CreateDirectory(u"\\Missing\\Sub"), kErrorPathNotFound);
  Put("Docs/a.txt", "x");
  EXPECT_EQ(fs_.CreateDirectory(u"\\Docs\\a.txt"), kErrorAlreadyExists);

  EXPECT_EQ(fs_.RemoveDirectory(u"\\Docs"), kErrorDirNotEmpty);
  EXPECT_EQ(fs_.RemoveDirectory(u"\\Docs\\a.txt"), kErrorAccessDenied);
  EXPECT_EQ(fs_.RemoveDirectory(u"\\Gone"), kErrorFileNotFound);
  EXPECT_EQ(fs_.RemoveDirectory(u"\\Gone\\Sub"), kErrorPathNotFound);
  EXPECT_EQ(fs_.RemoveDirectory(u"\\"), kErrorAccessDenied);
  EXPECT_TRUE(Exists("Docs/a.txt"));

  ASSERT_EQ(fs_.DeleteFile(u"\\Docs\\a.txt"), kSuccess);
  ASSERT_EQ(fs_.SetAttributes(u"\\Docs", kAttrReadOnly), kSuccess);
  EXPECT_EQ(fs_.RemoveDirectory(u"\\Docs"), kErrorAccessDenied);
  ASSERT_EQ(fs_.SetAttributes(u"\\Docs", 0), kSuccess);
  EXPECT_EQ(fs_.RemoveDirectory(u"\\docs"), kSuccess);
  EXPECT_FALSE(Exists("Docs"));
}

// --- Times -----------------------------------------------------------------------------

TEST_F(FileSystemTest, SetTimesRoundTripsAllThreeAndLeavesOutTheNullOnes) {
  Put("a.txt", "x");
  fs::create_directory(root_ / "Folder");
  const FileTime creation = kUnixEpoch - 123'456'789'000;  // before 1970
  const FileTime access = kUnixEpoch + 9'876'543'210'000'001;
  const FileTime write = kUnixEpoch + 1'000'000'000'000'000;
  for (const char16_t* path : {u"\\a.txt", u"\\Folder"}) {
    ASSERT_EQ(fs_.SetTimes(path, &creation, &access, &write), kSuccess);
    FindData entry;
    ASSERT_EQ(fs_.Stat(path, &entry), kSuccess);
    EXPECT_EQ(entry.creationTime, creation);
    EXPECT_EQ(entry.lastAccessTime, access);
    EXPECT_EQ(entry.lastWriteTime, write);

    const FileTime later = write + 10'000'000;
    ASSERT_EQ(fs_.SetTimes(path, nullptr, nullptr, &later), kSuccess);
    ASSERT_EQ(fs_.Stat(path, &entry), kSuccess);
    EXPECT_EQ(entry.creationTime, creation);
    EXPECT_EQ(entry.lastAccessTime, access);
    EXPECT_EQ(entry.lastWriteTime, later);
  }
  // Attributes and the stored creation time share their record without losing each other.
  ASSERT_EQ(fs_.SetAttributes(u"\\a.txt", kAttrHidden), kSuccess);
  FindData entry;
  ASSERT_EQ(fs_.Stat(u"\\a.txt", &entry), kSuccess);
  EXPECT_EQ(entry.creationTime, creation);
  EXPECT_EQ(entry.attributes, kAttrHidden);
  EXPECT_EQ(fs_.SetTimes(u"\\missing", &creation, nullptr, nullptr), kErrorFileNotFound);
}

}  // namespace
}  // namespace platform::test
