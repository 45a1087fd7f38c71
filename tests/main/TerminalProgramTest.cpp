// The program in a real terminal: tmux runs it in a pane of 80 x 24, the test presses
// keys there and reads what the pane shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/HostFiles.h"
#include "support/ScratchFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs a program with `args` (found on PATH), standard input from /dev/null; its
// standard output, and its exit status in `status`. The output goes through a file:
// a tmux server started by the program keeps whatever it inherited open, so a pipe
// would never end.
std::string RunTool(const std::vector<std::string>& args, int* status = nullptr) {
  char name[] = "/tmp/ferrolind-tool-XXXXXX";
  const int out = mkstemp(name);
  if (out < 0) return {};
  unlink(name);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(out, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int result = -1;
  if (child > 0) waitpid(child, &result, 0);
  if (status) *status = child > 0 && WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  std::string text;
  char buffer[4096];
  lseek(out, 0, SEEK_SET);
  for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(out);
  return text;
}

bool HaveTmux() {
  int status = -1;
  RunTool({"tmux", "-V"}, &status);
  return status == 0;
}

// The children of a process, from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...: the name may hold spaces and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) children.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
  }
  return children;
}

class TerminalProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    static std::atomic<int> serial{0};
    // A server of our own: other tests' and the user's sessions stay apart.
    socket_ = "ferrolind-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  }
  void TearDown() override {
    if (socket_.empty()) return;
    // The pane's processes end with the server; the device folder goes only after.
    std::vector<pid_t> pane;
    const std::string shell = Format("#{pane_pid}");
    if (!shell.empty() && shell.find_first_not_of("0123456789") == std::string::npos) {
      pane = ChildrenOf(static_cast<pid_t>(std::stoi(shell)));
      pane.push_back(static_cast<pid_t>(std::stoi(shell)));
    }
    Tmux({"kill-server"});
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (pid_t pid : pane)
      while (kill(pid, 0) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  std::string Tmux(std::vector<std::string> args, int* status = nullptr) {
    args.insert(args.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return RunTool(args, status);
  }

  // The program in a shell that tells how it ended and then stays, so the pane shows
  // the terminal as the program left it.
  void Start() {
    const std::string device = (scratch_.Path() / "device").string();
    int status = -1;
    Tmux({"new-session", "-d", "-x", "80", "-y", "24", "-s", "t", "--", "sh", "-c",
          "\"$0\" \"$@\"; echo \"exit status $?\"; exec sleep 3600", FERROLIND_PROGRAM, "--device", device,
          "--ui", "tty"},
         &status);
    ASSERT_EQ(status, 0) << "tmux could not start a session";
  }

  // The program the pane's shell runs.
  void SignalTheProgram(int signal) {
    const auto program = ChildrenOf(static_cast<pid_t>(std::stoi(Format("#{pane_pid}"))));
    ASSERT_EQ(program.size(), 1u);
    ASSERT_EQ(kill(program.front(), signal), 0);
  }

  std::string Pane() { return Tmux({"capture-pane", "-p", "-t", "t"}); }
  std::string Format(const std::string& format) {
    std::string value = Tmux({"display-message", "-p", "-t", "t", format});
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  // Polls the pane until `holds` says yes; the pane as last seen in `seen`.
  bool WaitForPane(const std::function<bool(const std::string&)>& holds, std::string* seen = nullptr,
                   std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = Clock::now() + limit;
    std::string pane;
    for (;;) {
      pane = Pane();
      if (holds(pane)) break;
      if (Clock::now() > deadline) {
        if (seen) *seen = pane;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (seen) *seen = pane;
    return true;
  }
  bool WaitForText(const std::string& text, std::string* seen = nullptr) {
    return WaitForPane([&](const std::string& pane) { return pane.find(text) != std::string::npos; }, seen);
  }
  bool WaitForLineStart(const std::string& start, std::string* seen) {
    return WaitForPane(
        [&](const std::string& pane) {
          return pane.starts_with(start) || pane.find("\n" + start) != std::string::npos;
        },
        seen);
  }

  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args{"send-keys", "-t", "t"};
    args.insert(args.end(), keys.begin(), keys.end());
    Tmux(args);
  }

  // The terminal as the shell gets it back: main screen, cursor shown, cursor keys
  // in normal mode.
  void ExpectTerminalRestored(const std::string& pane) {
    EXPECT_EQ(Format("#{alternate_on}"), "0");
    EXPECT_EQ(Format("#{cursor_flag}"), "1");
    EXPECT_EQ(Format("#{keypad_cursor_flag}"), "0");
    EXPECT_EQ(pane.find("[Soubor]"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("\u2500"), std::string::npos) << pane;  // no frame left behind
  }

  testing_support::ScratchFolder scratch_;
  std::string socket_;
};

TEST_F(TerminalProgram, MenuInCzechResizingAndQuittingFromTheMenu) {
  Start();
  std::string pane;
  ASSERT_TRUE(WaitForText("[Soubor]", &pane)) << pane;
  EXPECT_NE(pane.find("[Editovat]"), std::string::npos) << pane;
  EXPECT_NE(pane.find("Ferrolind"), std::string::npos) << pane;
  EXPECT_EQ(Format("#{alternate_on}"), "1");
  EXPECT_EQ(Format("#{cursor_flag}"), "0");

  // F1 opens the file menu, its Czech letters intact; Escape closes it.
  Keys({"F1"});
  ASSERT_TRUE(WaitForText("Přejmenovat...", &pane)) << pane;
  EXPECT_NE(pane.find("Otevřít"), std::string::npos) << pane;
  EXPECT_NE(pane.find("Zavřít"), std::string::npos) << pane;
  Keys({"Escape"});
  ASSERT_TRUE(
      WaitForPane([](const std::string& p) { return p.find("Přejmenovat") == std::string::npos; }, &pane))
      << pane;
  EXPECT_NE(pane.find("[Soubor]"), std::string::npos) << pane;

  // The frame follows the terminal's size: centred when there is room, as much as
  // fits when there is not.
  Tmux({"resize-window", "-t", "t", "-x", "50", "-y", "14"});
  EXPECT_TRUE(WaitForLineStart("    \u2502[Soubor]", &pane)) << pane;
  Tmux({"resize-window", "-t", "t", "-x", "20", "-y", "5"});
  EXPECT_TRUE(WaitForLineStart("\u2502[Soubor]   [Editov\u2502", &pane)) << pane;
  Tmux({"resize-window", "-t", "t", "-x", "80", "-y", "24"});
  EXPECT_TRUE(WaitForLineStart(std::string(19, ' ') + "\u2502[Soubor]", &pane)) << pane;

  // "Zavřít" is the last item: Up from the first wraps round to it.
  Keys({"F1"});
  ASSERT_TRUE(WaitForText("|>Otevřít", &pane)) << pane;
  Keys({"Up"});
  ASSERT_TRUE(WaitForText("|>Zavřít", &pane)) << pane;
  Keys({"Enter"});
  ASSERT_TRUE(WaitForText("exit status ", &pane)) << pane;
  EXPECT_NE(pane.find("exit status 0"), std::string::npos) << pane;
  ExpectTerminalRestored(pane);
}

TEST_F(TerminalProgram, CtrlCClosesTheOpenMenuAndEndsTheProgram) {
  Start();
  std::string pane;
  ASSERT_TRUE(WaitForText("[Soubor]", &pane)) << pane;
  // The soft key's bracket alternative, for terminals without function keys.
  Keys({"["});
  ASSERT_TRUE(WaitForText("Přejmenovat...", &pane)) << pane;
  Keys({"C-c"});
  ASSERT_TRUE(WaitForText("exit status ", &pane)) << pane;
  EXPECT_NE(pane.find("exit status 0"), std::string::npos) << pane;
  ExpectTerminalRestored(pane);
}

class TerminalProgramSignal : public TerminalProgram, public ::testing::WithParamInterface<int> {};

// A hang-up or a request to end closes the program as its user would: it ends
// normally, so it has saved its settings.
TEST_P(TerminalProgramSignal, AskedToEndItClosesNormallyAndGivesTheTerminalBack) {
  Start();
  std::string pane;
  ASSERT_TRUE(WaitForText("[Soubor]", &pane)) << pane;
  SignalTheProgram(GetParam());
  ASSERT_TRUE(WaitForText("exit status ", &pane)) << pane;
  EXPECT_NE(pane.find("exit status 0"), std::string::npos) << pane;
  ExpectTerminalRestored(pane);
}

INSTANTIATE_TEST_SUITE_P(HangUpAndTerminate, TerminalProgramSignal, ::testing::Values(SIGHUP, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

TEST_F(TerminalProgram, KilledByAFatalSignalItStillGivesTheTerminalBack) {
  Start();
  std::string pane;
  ASSERT_TRUE(WaitForText("[Soubor]", &pane)) << pane;
  SignalTheProgram(SIGQUIT);
  ASSERT_TRUE(WaitForText("exit status ", &pane)) << pane;
  EXPECT_NE(pane.find("exit status " + std::to_string(128 + SIGQUIT)), std::string::npos) << pane;
  ExpectTerminalRestored(pane);
}

TEST(TerminalProgramWithoutTerminal, SaysSoAndEndsWithTheUsageStatus) {
  testing_support::ScratchFolder scratch;
  const std::string device = (scratch.Path() / "device").string();
  const std::string err = (scratch.Path() / "err").string();
  // Standard input and output are files here, not a terminal.
  const std::string command = std::string("'") + FERROLIND_PROGRAM + "' --device '" + device +
                              "' --ui tty </dev/null >/dev/null 2>'" + err + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string message = testing_support::ReadHostFile(err);
  EXPECT_NE(message.find("terminal"), std::string::npos) << message;
}

}  // namespace
