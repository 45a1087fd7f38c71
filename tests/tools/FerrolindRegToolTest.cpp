#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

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

using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

// Runs the built ferrolind-reg with `arguments`, feeding `input` on its standard input.
class ToolTest : public ::testing::Test {
 protected:
  Outcome Run(std::vector<std::string> arguments, const std::string& input = "") {
    const std::filesystem::path in = folder_.Path() / "stdin";
    const std::filesystem::path out = folder_.Path() / "stdout";
    const std::filesystem::path err = folder_.Path() / "stderr";
    WriteHostFile(in, input);
    arguments.insert(arguments.begin(), FERROLIND_REG_TOOL);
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
