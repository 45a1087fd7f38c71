#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <functional>
#include <string>
#include <vector>

#include "support/HostFiles.h"
#include "support/ScratchFolder.h"

extern char** environ;

namespace tools {
namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

using namespace std::string_literals;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

// Runs the built ferrolind-reg with `arguments`, feeding `input` on its standard input.
class ToolTest : public ::testing::Test {
 protected:
  Outcome Run(std::vector<std::string> arguments, const std::string& input = "") {
    const std::filesystem::path in = folder_.Path() / "stdin";
    WriteHostFile(in, input);
    return RunWith(std::move(arguments), in);
  }

  // Runs the tool with standard input read from `in`; with `stackKiB` its stack is that
  // small, as a shell's "ulimit -s" makes it.
  Outcome RunWith(std::vector<std::string> arguments, const std::filesystem::path& in, int stackKiB = 0) {
    const std::filesystem::path out = folder_.Path() / "stdout";
    const std::filesystem::path err = folder_.Path() / "stderr";
    arguments.insert(arguments.begin(), FERROLIND_REG_TOOL);
    if (stackKiB > 0)
      arguments.insert(arguments.begin(),
                       {"/bin/sh", "-c", "ulimit -s " + std::to_string(stackKiB) + " && exec \"$0\" \"$@\""});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome outcome;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << argv[0];
    if (spawned != 0) return outcome;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadHostFile(out);
    outcome.err = ReadHostFile(err);
    return outcome;
  }

  std::string Device() const { return (folder_.Path() / "phones" / "one").string(); }
  std::filesystem::path RegistryFile() const { return std::filesystem::path(Device()) / "registry.sqlite3"; }

  // Changes the device's registry file as any other SQLite client can.
  void RunSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(RegistryFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  testing_support::ScratchFolder folder_;
};

const std::string kText =
    "REGEDIT4\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Klavomir\\Ferrolind]\n"
    "\"SortMode\"=dword:00000001\n"
    "\"Složka\"=\"\\\\My Documents\\\\Příliš \\\"žluťoučký\\\"\"\n"
    "@=\"default\"\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Klavomir\\Ferrolind\\Favorites]\n"
    "\"Favorite0\"=hex:01,02\n"
    "\n";

TEST_F(ToolTest, ImportsAFileIntoANewDeviceAndExportsItBack) {
  const std::filesystem::path file = folder_.Path() / "settings.reg";
  WriteHostFile(file, kText);
  const Outcome imported = Run({"--device", Device(), "import", file.string()});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Device()) / "registry.sqlite3"));

  const Outcome exported = Run({"--device=" + Device(), "export", "HKCU\\Software\\Klavomir\\Ferrolind"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, kText);
  EXPECT_EQ(exported.err, "");

  const Outcome all = Run({"--device", Device(), "export"});
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out.substr(0, 10), "REGEDIT4\n\n");
  EXPECT_NE(all.out.find(kText.substr(10)), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("[HKEY_LOCAL_MACHINE]\n"), std::string::npos);
}

TEST_F(ToolTest, ImportsStandardInputAndDeletesKeys) {
  Outcome result = Run({"--device", Device(), "import", "-"}, kText);
  ASSERT_EQ(result.status, 0) << result.err;
  result = Run({"--device", Device(), "delete", "HKCU\\Software\\Klavomir\\Ferrolind"});
  EXPECT_EQ(result.status, 0) << result.err;
  result = Run({"--device", Device(), "export", "HKCU\\Software\\Klavomir"});
  EXPECT_EQ(result.out, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Klavomir]\n\n");

  result = Run({"--device", Device(), "delete", "HKCU\\Software\\Klavomir\\Ferrolind"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "ferrolind-reg: Cannot delete HKCU\\Software\\Klavomir\\Ferrolind: it does not exist\n");
  EXPECT_EQ(result.out, "");
}

TEST_F(ToolTest, ReportsSyntaxErrorsWithTheLineAndWritesNothing) {
  const std::filesystem::path file = folder_.Path() / "broken.reg";
  WriteHostFile(file, "REGEDIT4\n[HKCU\\Software\\New]\n\"A\"=dword:1\n\"B\"=\"C:\\Windows\"\n");
  const Outcome result = Run({"--device", Device(), "import", file.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "ferrolind-reg: " + file.string() +
                            ", line 4: unknown escape \\W in quoted text (write \\\\ for a backslash)\n");
  const Outcome exported = Run({"--device", Device(), "export", "HKCU\\Software\\New"});
  EXPECT_EQ(exported.status, 1);
  EXPECT_NE(exported.err.find("it does not exist"), std::string::npos) << exported.err;
}

TEST_F(ToolTest, ReportsADamagedRegistryWithoutTouchingIt) {
  std::filesystem::create_directories(Device());
  const std::filesystem::path file = std::filesystem::path(Device()) / "registry.sqlite3";
  WriteHostFile(file, std::string(3000, 'x'));
  const Outcome result = Run({"--device", Device(), "export"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "ferrolind-reg: The registry file " + file.string() + " is damaged: file is not a database\n");
  EXPECT_EQ(ReadHostFile(file), std::string(3000, 'x'));
}

// Keys stored without the registry's checks, by another SQLite client, below a key that
// the tool imported; the new keys' ids follow the highest one, which is that key's.
const std::string kBelowLastKey = "INSERT INTO reg_key(id, parent, name, folded) SELECT id + 1, id, ";

// Export walks the tree with a stack of its own: a stack far smaller than the default
// makes the few thousand levels here as much as the default stack's tens of thousands.
constexpr int kSmallStackKiB = 512;

// "\k" `count` times: that many levels of keys named "k".
std::string Levels(int count) {
  std::string levels;
  for (int level = 0; level < count; ++level) levels += "\\k";
  return levels;
}

TEST_F(ToolTest, ExportsKeysNestedThousandsOfLevelsDeep) {
  ASSERT_EQ(Run({"--device", Device(), "import", "-"}, "REGEDIT4\n[HKCU\\Deep]\n").status, 0);
  constexpr int kLevels = 3000;
  RunSql("WITH RECURSIVE level(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM level WHERE n < " +
         std::to_string(kLevels) +
         ") INSERT INTO reg_key(id, parent, name, folded) "
         "SELECT top.id + n, top.id + n - 1, X'6B00', X'6B00' FROM level, (SELECT max(id) AS id FROM "
         "reg_key) AS top;");
  std::string expected = "REGEDIT4\n\n";
  for (int level = 0; level <= kLevels; ++level)
    expected += "[HKEY_CURRENT_USER\\Deep" + Levels(level) + "]\n\n";

  const Outcome exported =
      RunWith({"--device", Device(), "export", "HKCU\\Deep"}, folder_.Path() / "stdin", kSmallStackKiB);
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_TRUE(exported.out == expected)
      << "exported " << exported.out.size() << " bytes of " << expected.size();
}

struct StoredNameCase {
  const char* name;
  std::string sql;
  std::string problem;
};

void PrintTo(const StoredNameCase& c, std::ostream* out) { *out << c.name; }

class ToolStoredNameTest : public ToolTest, public ::testing::WithParamInterface<StoredNameCase> {};

// A name the registry could not have stored is reported; an empty key name would name its
// parent again and never end the walk.
TEST_P(ToolStoredNameTest, ExportReportsANameTheRegistryCannotHold) {
  ASSERT_EQ(Run({"--device", Device(), "import", "-"}, "REGEDIT4\n[HKCU\\Odd]\n\"V\"=dword:1\n").status, 0);
  RunSql(GetParam().sql);
  const Outcome exported =
      RunWith({"--device", Device(), "export"}, folder_.Path() / "stdin", kSmallStackKiB);
  EXPECT_EQ(exported.status, 1);
  EXPECT_EQ(exported.err, "ferrolind-reg: Cannot read the " + GetParam().problem +
                              " of HKEY_CURRENT_USER\\Odd: the registry file is damaged\n");
  EXPECT_EQ(exported.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Names, ToolStoredNameTest,
    ::testing::Values(
        StoredNameCase{"EmptyKeyName", kBelowLastKey + "X'', X'' FROM reg_key ORDER BY id DESC LIMIT 1;",
                       "subkeys"},
        StoredNameCase{"OneByteKeyName",
                       kBelowLastKey + "X'6B', X'6B' FROM reg_key ORDER BY id DESC LIMIT 1;", "subkeys"},
        StoredNameCase{"KeyNameWithABackslash",
                       kBelowLastKey + "X'61005C006200', X'61005C006200' FROM reg_key ORDER BY id DESC "
                                       "LIMIT 1;",
                       "subkeys"},
        StoredNameCase{"OddValueName", "UPDATE reg_value SET name = X'560000', folded = X'760000';",
                       "values"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolTest, ValueNamesOfAnyAcceptedLengthAreExported) {
  std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Long]\n";
  for (const std::size_t length : {259, 260, 1000, 16383})
    text += "\"" + std::string(length, 'v') + "\"=dword:0000002a\n";
  text += "\"After\"=\"still there\"\n\n";
  ASSERT_EQ(Run({"--device", Device(), "import", "-"}, text).status, 0);
  const Outcome exported = Run({"--device", Device(), "export", "HKCU\\Long"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_TRUE(exported.out == text) << exported.out.substr(0, 300);
  EXPECT_EQ(Run({"--device", Device(), "export"}).status, 0);
}

struct PartlyBadImport {
  const char* name;
  std::string section;
  std::string error;
};

void PrintTo(const PartlyBadImport& c, std::ostream* out) { *out << c.name; }

class ToolAtomicImportTest : public ToolTest, public ::testing::WithParamInterface<PartlyBadImport> {};

// The fault comes after sections that delete and write; none of them stays.
TEST_P(ToolAtomicImportTest, AFailingImportWritesNothing) {
  ASSERT_EQ(Run({"--device", Device(), "import", "-"}, kText).status, 0);
  const std::string before = Run({"--device", Device(), "export"}).out;
  const std::string text =
      "REGEDIT4\n[-HKEY_CURRENT_USER\\Software\\Klavomir]\n[HKCU\\Written]\n\"A\"=dword:1\n" +
      GetParam().section;
  const Outcome imported = Run({"--device", Device(), "import", "-"}, text);
  EXPECT_EQ(imported.status, 1);
  EXPECT_EQ(imported.err.rfind("ferrolind-reg: standard input, " + GetParam().error, 0), 0u) << imported.err;
  EXPECT_EQ(Run({"--device", Device(), "export"}).out, before);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, ToolAtomicImportTest,
    ::testing::Values(PartlyBadImport{"LongKeyName", "[HKCU\\" + std::string(256, 'k') + "]\n",
                                      "line 5: a key name is longer than 255 characters"},
                      PartlyBadImport{"DeepKey", "[HKCU" + Levels(17) + "]\n",
                                      "line 5: the key lies more than 16 levels below its root"},
                      PartlyBadImport{"LongValueName",
                                      "[HKCU\\X]\n\"" + std::string(16384, 'v') + "\"=dword:1\n",
                                      "line 6: the value name is longer than 16383 characters"},
                      PartlyBadImport{"NulInKeyName", "[HKCU\\A\0B]\n"s,
                                      "line 5: cannot create HKCU\\A\0B: invalid name or data"s},
                      PartlyBadImport{"NulInValueName", "[HKCU\\X]\n\"A\0B\"=dword:1\n"s,
                                      "line 6: cannot write \"A\0B\": invalid name or data"s},
                      PartlyBadImport{"WrongDwordSize", "[HKCU\\X]\n\"D\"=hex(4):01,02\n",
                                      "line 6: cannot write \"D\": invalid name or data"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnreadableInput {
  const char* name;
  // Makes the file to import in `folder`; empty: standard input is /dev/zero.
  std::function<std::string(const std::filesystem::path& folder)> make;
  std::string message;  // FILE stands for the file's name
};

void PrintTo(const UnreadableInput& c, std::ostream* out) { *out << c.name; }

class ToolUnreadableInputTest : public ToolTest, public ::testing::WithParamInterface<UnreadableInput> {};

TEST_P(ToolUnreadableInputTest, IsRefusedWithAMessageAndCreatesNothing) {
  const std::string file = GetParam().make(folder_.Path());
  const Outcome result = file.empty() ? RunWith({"--device", Device(), "import", "-"}, "/dev/zero")
                                      : Run({"--device", Device(), "import", file});
  EXPECT_EQ(result.status, 1);
  std::string message = GetParam().message;
  if (const std::size_t at = message.find("FILE"); at != std::string::npos) message.replace(at, 4, file);
  EXPECT_EQ(result.err, "ferrolind-reg: " + message + "\n");
  EXPECT_FALSE(std::filesystem::exists(Device()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ToolUnreadableInputTest,
    ::testing::Values(
        UnreadableInput{"Folder", [](const std::filesystem::path& folder) { return folder.string(); },
                        "Cannot import FILE: it is a folder"},
        UnreadableInput{"NamedPipe",
                        [](const std::filesystem::path& folder) {
                          const std::string pipe = (folder / "pipe").string();
                          EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
                          return pipe;
                        },
                        "Cannot import FILE: it is not a regular file"},
        UnreadableInput{"EndlessDevice",
                        [](const std::filesystem::path&) { return std::string("/dev/zero"); },
                        "Cannot import FILE: it is not a regular file"},
        UnreadableInput{"ProcessMemory",
                        [](const std::filesystem::path&) { return std::string("/proc/self/mem"); },
                        "Cannot read FILE: Input/output error"},
        UnreadableInput{"HugeFile",
                        [](const std::filesystem::path& folder) {
                          const std::filesystem::path file = folder / "huge.reg";
                          WriteHostFile(file, "REGEDIT4\n");
                          std::filesystem::resize_file(file, (64 << 20) + 1);
                          return file.string();
                        },
                        "Cannot import FILE: it is larger than 64 MiB"},
        UnreadableInput{"EndlessStandardInput", [](const std::filesystem::path&) { return std::string(); },
                        "Cannot import standard input: it is larger than 64 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RegistryFileCase {
  const char* name;
  // Puts something at the registry file's place; `outside` is a folder outside the device.
  std::function<void(const std::filesystem::path& file, const std::filesystem::path& outside)> make;
  std::string problem;
};

void PrintTo(const RegistryFileCase& c, std::ostream* out) { *out << c.name; }

class ToolRegistryFileTest : public ToolTest, public ::testing::WithParamInterface<RegistryFileCase> {};

TEST_P(ToolRegistryFileTest, IsReportedAndNothingIsCreatedOrChanged) {
  const std::filesystem::path outside = folder_.Path() / "elsewhere";
  std::filesystem::create_directories(Device());
  std::filesystem::create_directories(outside);
  GetParam().make(RegistryFile(), outside);
  const std::string before = ReadHostFile(RegistryFile());
  const Outcome result = Run({"--device", Device(), "import", "-"}, kText);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "ferrolind-reg: The registry file " + RegistryFile().string() + " " + GetParam().problem + "\n");
  EXPECT_EQ(ReadHostFile(RegistryFile()), before);
  EXPECT_FALSE(std::filesystem::exists(outside / "registry.sqlite3"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ToolRegistryFileTest,
    ::testing::Values(
        RegistryFileCase{
            "OneByte",
            [](const std::filesystem::path& file, const std::filesystem::path&) { WriteHostFile(file, "x"); },
            "is damaged: file is not a database"},
        RegistryFileCase{"DanglingLink",
                         [](const std::filesystem::path& file, const std::filesystem::path& outside) {
                           std::filesystem::create_symlink(outside / "registry.sqlite3", file);
                         },
                         "is a symbolic link: the registry is never opened through a link"},
        RegistryFileCase{"LinkToAnEmptyFile",
                         [](const std::filesystem::path& file, const std::filesystem::path& outside) {
                           WriteHostFile(outside / "empty", "");
                           std::filesystem::create_symlink(outside / "empty", file);
                         },
                         "is a symbolic link: the registry is never opened through a link"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UsageCase {
  std::vector<std::string> arguments;
  std::string problem;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.problem; }

class ToolUsageTest : public ToolTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ToolUsageTest, WrongUsageExitsWithTwoAndCreatesNothing) {
  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string& argument : arguments)
    if (argument == "DEVICE") argument = Device();
  const Outcome result = Run(arguments);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "ferrolind-reg: " + GetParam().problem);
  EXPECT_NE(result.err.find("Usage: ferrolind-reg --device DIR COMMAND"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Device()));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ToolUsageTest,
    ::testing::Values(UsageCase{{}, "--device DIR is required"},
                      UsageCase{{"export"}, "--device DIR is required"},
                      UsageCase{{"--device"}, "--device needs a folder"},
                      UsageCase{{"--device", "DEVICE"}, "a command is required"},
                      UsageCase{{"--device", "DEVICE", "show"}, "unknown command show"},
                      UsageCase{{"--device", "DEVICE", "--verbose", "export"}, "unknown option --verbose"},
                      UsageCase{{"--device", "DEVICE", "import"}, "wrong number of arguments for import"},
                      UsageCase{{"--device", "DEVICE", "delete", "HKCU\\A", "HKCU\\B"},
                                "wrong number of arguments for delete"},
                      UsageCase{{"--device", "DEVICE", "export", "HKCU\\A", "HKCU\\B"},
                                "wrong number of arguments for export"}));

TEST_F(ToolTest, HelpGoesToStandardOutput) {
  const Outcome result = Run({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.rfind("Usage: ferrolind-reg --device DIR COMMAND\n", 0), 0u) << result.out;
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace tools
