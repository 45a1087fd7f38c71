// The built programs run as a user runs them: as processes, with a key script.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/HostFiles.h"
#include "support/ScratchFolder.h"

namespace {

struct ProcessRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `args`, `script` on standard input, and collects both outputs.
ProcessRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& script) {
  testing_support::ScratchFolder io;
  const auto in = io.Path() / "in", out = io.Path() / "out", err = io.Path() / "err";
  testing_support::WriteHostFile(in, script);
  std::string command = "'" + program + "'";
  for (const auto& arg : args) command += " '" + arg + "'";
  command += " <'" + in.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
  ProcessRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = testing_support::ReadHostFile(out);
  run.err = testing_support::ReadHostFile(err);
  return run;
}

class ProgramProcess : public ::testing::Test {
 protected:
  std::string Device() const { return (scratch_.Path() / "device").string(); }
  ProcessRun Czech(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--device", Device(), "--ui", "script", "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(FERROLIND_PROGRAM, args, script);
  }
  testing_support::ScratchFolder scratch_;
};

TEST_F(ProgramProcess, FirstStartMakesTheDeviceAndShowsTheMainWindow) {
  const ProcessRun run = Czech("screen\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("== Ferrolind =="), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[Soubor]   [Editovat]"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(scratch_.Path() / "device" / "root" / "My Documents"));
  EXPECT_TRUE(std::filesystem::exists(scratch_.Path() / "device" / "registry.sqlite3"));
}

TEST_F(ProgramProcess, TheItalianBuildSpeaksItalian) {
  const ProcessRun run =
      RunProgram(FERROLIND_IT_PROGRAM, {"--device", Device(), "--ui", "script", "--script", "-"},
                 "key soft2\nscreen\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("[Soubor]"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Editovat"), std::string::npos) << run.out;
}

TEST_F(ProgramProcess, ScriptErrorsAndTimeoutsGiveTheirExitCodes) {
  EXPECT_EQ(Czech("key sideways\n").exitCode, 4);
  const ProcessRun timeout = Czech("wait-for no-such-text 200\n");
  EXPECT_EQ(timeout.exitCode, 3);
}

TEST_F(ProgramProcess, WithoutADisplayItSaysSoInsteadOfRunningUnseen) {
  // Standard input and output are files, so the terminal cannot be the screen either.
  // A run that does not end by itself is stopped, with status 124.
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {"a display that does not open, screen by default", {"DISPLAY=:97"}, {}, 2, "terminal"},
      {"a display that does not open, a window asked for", {"DISPLAY=:97"}, {"--ui", "sdl"}, 2, "window"},
      {"no display, a window asked for", {"-u", "DISPLAY"}, {"--ui", "sdl"}, 2, "window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"30", "env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"};
    args.insert(args.end(), c.environment.begin(), c.environment.end());
    args.insert(args.end(), {FERROLIND_PROGRAM, "--device", Device()});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessRun run = RunProgram("timeout", args, "");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST_F(ProgramProcess, AFolderIsNoKeyScript) {
  const ProcessRun run =
      RunProgram(FERROLIND_PROGRAM, {"--device", Device(), "--script", scratch_.Path().string()}, "");
  EXPECT_EQ(run.exitCode, 4) << run.err;
  EXPECT_NE(run.err.find("cannot read the key script"), std::string::npos) << run.err;
}

TEST_F(ProgramProcess, DamagedRegistryIsReportedAndKept) {
  std::filesystem::create_directories(scratch_.Path() / "device" / "root");
  const auto file = scratch_.Path() / "device" / "registry.sqlite3";
  testing_support::WriteHostFile(file, std::string(4096, 'x'));
  const ProcessRun run = Czech("quit\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
  EXPECT_EQ(std::filesystem::file_size(file), 4096u);
}

// A second start finds the running instance, hands over its argument, says so on
// standard error and, as its key script was not run, fails the script; the running
// instance reads the hand-off file completely and deletes it.
TEST_F(ProgramProcess, SecondStartHandsItsArgumentToTheRunningInstance) {
  ASSERT_EQ(Czech("quit\n").exitCode, 0);  // the device exists from here on
  const std::string script = "screen\nwait 8000\nquit\n";
  int toFirst[2];
  ASSERT_EQ(pipe(toFirst), 0);
  const auto firstOut = scratch_.Path() / "first.out";
  const pid_t first = fork();
  if (first == 0) {
    dup2(toFirst[0], 0);
    close(toFirst[1]);
    FILE* out = std::fopen(firstOut.c_str(), "w");
    dup2(fileno(out), 1);
    execl(FERROLIND_PROGRAM, FERROLIND_PROGRAM, "--device", Device().c_str(), "--ui", "script", "--script",
          "-", nullptr);
    _exit(127);
  }
  close(toFirst[0]);
  [[maybe_unused]] auto written = write(toFirst[1], script.data(), script.size());
  close(toFirst[1]);
  // Wait for the first start's screen: its window exists from then on.
  for (int i = 0; i < 400; ++i) {
    if (testing_support::ReadHostFile(firstOut).find("--- end ---") != std::string::npos) break;
    usleep(25000);
  }
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"an argument",
       {"\\My Documents\\nothing.txt"},
       "ferrolind: another instance runs on this device; the argument was handed to it\n"},
      {"no argument", {}, "ferrolind: another instance runs on this device; it was brought to the front\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessRun second = Czech("quit\n", c.args);
    EXPECT_EQ(second.exitCode, 5);
    EXPECT_EQ(second.err, c.err);
    EXPECT_EQ(second.out, "");  // it never showed a screen
  }

  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(
      std::filesystem::exists(scratch_.Path() / "device" / "root" / "Windows" / "FerrolindTemp.dat"));
}

// A start that later starts could not reach would let them hand their arguments to
// nobody, or to whoever took its name: it stops with a message. A socket file that a
// program left behind when it ended is no obstacle.
TEST_F(ProgramProcess, AStartThatLaterStartsCannotReachFails) {
  ASSERT_EQ(Czech("quit\n").exitCode, 0);
  const std::filesystem::path file = scratch_.Path() / "device" / "run" / "RmVycm9saW5kS2V5cGFkMQ==.sock";
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(file.string().size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, file.c_str());
  struct Case {
    const char* name;
    bool listening;
    int exitCode;
    std::string err;
  } cases[] = {
      {"socket file of a program that ended", false, 0, ""},
      {"another program listens on the name", true, 1,
       "ferrolind: later starts cannot reach this instance: " + file.string() +
           ": another program listens there\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    const int squatter = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(bind(squatter, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(squatter, 4), 0);
    if (!c.listening) close(squatter);
    const ProcessRun run = Czech("screen\nquit\n");
    if (c.listening) close(squatter);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out.find("== Ferrolind ==") != std::string::npos, c.exitCode == 0) << run.out;
  }
}

// A card whose host folder is the device's own file system, or part of it, would show
// the same files under two names; the program refuses it wherever it is asked for.
TEST_F(ProgramProcess, ACardInsideTheDeviceIsRefusedOnTheCommandLine) {
  ASSERT_EQ(Czech("quit\n").exitCode, 0);
  const std::string docs = Device() + "/root/My Documents";
  const ProcessRun run = Czech("screen\nquit\n", {"--card", "SD=" + docs});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("ferrolind: card SD: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("overlaps the device or another card"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("== Ferrolind =="), std::string::npos) << run.out;
}

TEST_F(ProgramProcess, ACardInsideTheDeviceIsRefusedByTheKeyScript) {
  ASSERT_EQ(Czech("quit\n").exitCode, 0);
  const std::filesystem::path sd = scratch_.Path() / "sd";
  std::filesystem::create_directory(sd);
  const ProcessRun ok = Czech("card insert SD " + sd.string() + "\nscreen\nquit\n");
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_NE(ok.out.find("SD"), std::string::npos) << ok.out;

  const ProcessRun run = Czech("card insert SD " + Device() + "/root/My Documents\nscreen\nquit\n");
  EXPECT_EQ(run.exitCode, 4) << run.err;
  EXPECT_NE(run.err.find("line 1: card insert SD failed: card SD: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("overlaps the device or another card"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("--- screen ---"), std::string::npos) << run.out;
}

}  // namespace
