#include "frontends/TtyFrontend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "EchoWindow.h"

namespace frontends_test {
namespace {

using frontends::CardRequest;
using frontends::TtyFrontend;

// xterm's sequences, as its terminal description gives them in keypad mode.
constexpr char kUp[] = "\033OA";
constexpr char kDown[] = "\033OB";
constexpr char kF1[] = "\033OP";
constexpr char kF5[] = "\033[15~";
constexpr char kEscape[] = "\033";
constexpr char kCtrlC[] = "\x03";
constexpr char kCtrlK[] = "\x0b";
// What xterm's description sends to leave the alternate screen.
constexpr char kLeaveAlternateScreen[] = "\033[?1049l";
constexpr char kEnterAlternateScreen[] = "\033[?1049h";

// A terminal the test plays the user of: keys go in at the master side, and everything
// the frontend writes is collected from it.
class PseudoTerminal {
 public:
  // A test that forks starts the reader after the fork: a child forked while another
  // thread allocates can inherit the allocator's lock held, and hangs on its first
  // allocation (the sanitizer's allocator does not guard against that).
  enum class Reading { Now, Later };

  PseudoTerminal(int columns, int rows, Reading reading = Reading::Now) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    Resize(columns, rows);
    if (pipe2(stop_, O_CLOEXEC) != 0) return;
    if (reading == Reading::Now) StartReading();
  }
  ~PseudoTerminal() {
    if (stop_[1] >= 0) [[maybe_unused]]
      auto written = write(stop_[1], "s", 1);
    if (reader_.joinable()) reader_.join();
    for (int fd : {slave_, master_, stop_[0], stop_[1]})
      if (fd >= 0) close(fd);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  void StartReading() {
    if (!reader_.joinable()) reader_ = std::thread([this] { Collect(); });
  }
  bool Ready() const { return slave_ >= 0 && stop_[0] >= 0; }
  int Slave() const { return slave_; }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Output() {
    std::lock_guard lock(mutex_);
    return output_;
  }
  // The terminal's window closes: the reader stops and the master side goes.
  void HangUp() {
    if (stop_[1] >= 0) [[maybe_unused]]
      auto written = write(stop_[1], "s", 1);
    if (reader_.joinable()) reader_.join();
    close(master_);
    master_ = -1;
  }
  termios Modes() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
  }

 private:
  void Collect() {
    char buffer[4096];
    for (;;) {
      pollfd waits[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(waits, 2, -1) < 0) continue;
      if (waits[1].revents) return;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      std::lock_guard lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  int stop_[2] = {-1, -1};
  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
};

TtyFrontend::Options OptionsFor(const PseudoTerminal& terminal) {
  TtyFrontend::Options options;
  options.inputFd = terminal.Slave();
  options.outputFd = terminal.Slave();
  options.terminalType = "xterm";
  options.card = frontends::CommandLine::Card{"SD", "/tmp/sd"};
  return options;
}

bool Cooked(const termios& modes) { return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO); }

// The terminal frontend on a pseudo-terminal, with the echo window as the program.
class TtyRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(terminal.Ready());
    cooked = terminal.Modes();
    ASSERT_TRUE(Cooked(cooked));
    ASSERT_TRUE(window.Open());
    std::string error;
    frontend = TtyFrontend::Create(desktop, OptionsFor(terminal), &error);
    ASSERT_TRUE(frontend) << error;
    frontend->SetCardHandler([this](const CardRequest& request, std::string*) {
      cards.push_back(request);
      return true;
    });
  }

  // Runs the program until it ends. A run that hangs is closed after a while, so the
  // test fails on what it checks instead of never ending.
  int Run() {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread guard([&] {
      std::unique_lock lock(mutex);
      if (!ended.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
        hung = true;
        desktop.PostMessage(window.Handle(), platform::WM_CLOSE);
      }
    });
    desktop.SetInputSource(frontend.get());
    const int code = desktop.RunMessageLoop();
    desktop.SetInputSource(nullptr);
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    ended.notify_one();
    guard.join();
    EXPECT_FALSE(hung) << "the run did not end by itself";
    return frontend->ForcedExitCode().value_or(code);
  }

  PseudoTerminal terminal{80, 24};
  termios cooked{};
  platform::Desktop desktop;
  EchoWindow window;
  std::unique_ptr<TtyFrontend> frontend;
  std::vector<CardRequest> cards;
  bool hung = false;
};

TEST_F(TtyRun, KeysBecomePhoneKeysAndTypedText) {
  // Escape right before Ctrl-C is a Back key of its own: nothing begins with both.
  terminal.Type(std::string(kUp) + kDown + "\r5*#a\u0158\U0001F600 \x7f\x08" + kEscape + kCtrlC);
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(window.keys, (std::vector<std::string>{"up", "down", "action", "5", "star", "hash"}));
  EXPECT_EQ(window.typed, u"5*#a\u0158\U0001F600 ");
  // Three Back keys reached the main window (no modal was open), then Ctrl-C closed it.
  EXPECT_EQ(window.events, (std::vector<std::string>{"cancel", "cancel", "cancel", "close"}));
}

TEST_F(TtyRun, AnEscapeSequenceNobodyKnowsPressesNothing) {
  // Bracketed paste's start: no terminal description names it as a key.
  terminal.Type(std::string("\033[200~") + "5" + kCtrlC);
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(window.keys, (std::vector<std::string>{"5"}));
  EXPECT_EQ(window.typed, u"5");
  EXPECT_EQ(window.events, (std::vector<std::string>{"close"}));
}

TEST_F(TtyRun, SoftKeyByBracketAndFunctionKeyAndCtrlCClosesModalsFirst) {
  // '[' opens a modal window, Escape closes it, F1 opens another; Ctrl-C then closes
  // that one with Back before it closes the main window.
  terminal.Type(std::string("[") + kEscape + kF1 + kCtrlC);
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(window.keys, (std::vector<std::string>{"soft1", "soft1"}));
  EXPECT_EQ(window.modalBackPresses, 1);
  EXPECT_EQ(window.events, (std::vector<std::string>{"modal", "modal done", "modal", "modal done", "close"}));
}

TEST_F(TtyRun, CardKeysTakeTheCardOutAndPutItBack) {
  terminal.Type(std::string(kF5) + kCtrlK + kCtrlC);
  EXPECT_EQ(Run(), 7);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].action, CardRequest::Action::Remove);
  EXPECT_EQ(cards[0].name, "SD");
  EXPECT_EQ(cards[1].action, CardRequest::Action::Insert);
  EXPECT_EQ(cards[1].hostDir, std::filesystem::path("/tmp/sd"));
  EXPECT_TRUE(window.keys.empty());
}

// What a burst of bytes, all read at once, does.
struct Burst {
  const char* what;
  std::string bytes;
  std::vector<std::string> keys;
  std::u16string typed;
  std::vector<std::string> events;
};

class TtyBurst : public TtyRun, public testing::WithParamInterface<Burst> {};

TEST_P(TtyBurst, KeysGoInOneAtATimeInTheirOrder) {
  const Burst& burst = GetParam();
  terminal.Type(burst.bytes + kCtrlC);
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(window.keys, burst.keys);
  EXPECT_EQ(window.typed, burst.typed);
  EXPECT_EQ(window.events, burst.events);
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, TtyBurst,
    testing::Values(
        // A byte that starts no UTF-8 character, and one whose character breaks off.
        Burst{"InvalidBytes",
              "a\xff"
              "b\xc3(5",
              {"5"},
              u"a\uFFFDb\uFFFD(5",
              {"close"}},
        // The soft key opens a modal window before the next letter goes anywhere: the
        // letter is the modal window's, not the main window's.
        Burst{"SoftKeyBeforeLetters", "abc[x", {"soft1"}, u"abc", {"modal", "modal done", "close"}},
        // Alt with a letter comes as Escape and the letter: no Back, no letter.
        Burst{"AltLetter", "\033ab", {}, u"b", {"close"}}),
    [](const testing::TestParamInfo<Burst>& info) { return std::string(info.param.what); });

// Ways the program is told to end from outside; each closes it as Ctrl-C does.
struct Ending {
  const char* what;
  std::function<void(PseudoTerminal&)> end;
  bool terminalStays = true;  // a terminal that hung up has no modes to give back
};

class TtyEnding : public TtyRun, public testing::WithParamInterface<Ending> {};

TEST_P(TtyEnding, ClosesTheProgramAsItsUserWouldAndGivesTheTerminalBack) {
  GetParam().end(terminal);
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(window.events, (std::vector<std::string>{"close"}));
  frontend.reset();
  if (GetParam().terminalStays) EXPECT_TRUE(Cooked(terminal.Modes()));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TtyEnding,
    testing::Values(Ending{"Sighup", [](PseudoTerminal&) { raise(SIGHUP); }},
                    Ending{"Sigterm", [](PseudoTerminal&) { raise(SIGTERM); }},
                    // The terminal reports its input's end together with the hang-up.
                    Ending{"HangUp", [](PseudoTerminal& terminal) { terminal.HangUp(); }, false}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.what); });

TEST_F(TtyRun, CardKeysGoByTheCardsRealState) {
  // The card is out from the start (it could not be put in), though the frontend was
  // told it is in.
  bool inserted = false;
  frontend->SetCardHandler(
      [&](const CardRequest& request, std::string*) {
        cards.push_back(request);
        inserted = request.action == CardRequest::Action::Insert;
        return true;
      },
      [&](const std::string& name) { return name == "SD" && inserted; });
  terminal.Type(std::string(kF5) + kCtrlK + kCtrlC);
  EXPECT_EQ(Run(), 7);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].action, CardRequest::Action::Insert);
  EXPECT_EQ(cards[1].action, CardRequest::Action::Remove);
}

TEST_F(TtyRun, KeysStillWorkAfterTheTerminalChangedItsSize) {
  terminal.Resize(50, 14);
  raise(SIGWINCH);
  terminal.Type(std::string(kDown) + "5" + kCtrlC);
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(window.keys, (std::vector<std::string>{"down", "5"}));
}

TEST_F(TtyRun, APostFromAnotherThreadWakesTheWait) {
  // No key comes and no timer runs: only the worker's post can end the wait.
  struct Waker : EchoWindow {
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                                 platform::LParam lParam) override {
      if (message == platform::WM_USER) platform::Screen().PostQuitMessage(5);
      return EchoWindow::WindowProc(message, wParam, lParam);
    }
  };
  desktop.DestroyWindow(window.Handle());
  Waker waker;
  ASSERT_TRUE(waker.Open());
  std::thread worker([this, &waker] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    desktop.PostMessage(waker.Handle(), platform::WM_USER);
  });
  desktop.SetInputSource(frontend.get());
  const int code = desktop.RunMessageLoop();
  desktop.SetInputSource(nullptr);
  worker.join();
  EXPECT_EQ(code, 5);
  EXPECT_EQ(waker.status, u"posted");
}

TEST_F(TtyRun, DrawsTheScreenInRawModeAndRestoresTheTerminal) {
  const termios raw = terminal.Modes();
  EXPECT_FALSE(raw.c_lflag & ICANON);
  EXPECT_FALSE(raw.c_lflag & ECHO);
  EXPECT_FALSE(raw.c_lflag & ISIG);  // Ctrl-C is a key, not a signal
  terminal.Type("x");
  terminal.Type(kCtrlC);
  EXPECT_EQ(Run(), 7);
  frontend.reset();

  const termios after = terminal.Modes();
  EXPECT_EQ(after.c_lflag, cooked.c_lflag);
  EXPECT_EQ(after.c_iflag, cooked.c_iflag);
  EXPECT_EQ(after.c_oflag, cooked.c_oflag);
  // The frontend's output reaches the test through the reader: wait for its end.
  std::string output;
  for (int i = 0; i < 400; ++i) {
    output = terminal.Output();
    if (output.rfind(kLeaveAlternateScreen) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(output.find("Echo"), std::string::npos);  // the title bar
  EXPECT_NE(output.find("keys:"), std::string::npos);
  const auto entered = output.rfind(kEnterAlternateScreen);
  const auto left = output.rfind(kLeaveAlternateScreen);
  ASSERT_NE(entered, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  EXPECT_GT(left, entered);
}

TEST(TtyFrontendCreate, RefusesWhatIsNotATerminalAndLeavesNoTrace) {
  PseudoTerminal terminal(80, 24);
  ASSERT_TRUE(terminal.Ready());
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  platform::Desktop desktop;
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);

  struct Case {
    const char* what;
    int inputFd;
    int outputFd;
    std::string type;
    const char* error;
  };
  const Case cases[] = {
      {"input from a pipe", pipeFds[0], terminal.Slave(), "xterm", "terminal"},
      {"output to a pipe", terminal.Slave(), pipeFds[1], "xterm", "terminal"},
      {"an unknown terminal type", terminal.Slave(), terminal.Slave(), "no-such-terminal",
       "no-such-terminal"},
      {"a terminal without cursor addressing", terminal.Slave(), terminal.Slave(), "dumb", "dumb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TtyFrontend::Options options = OptionsFor(terminal);
    options.inputFd = c.inputFd;
    options.outputFd = c.outputFd;
    options.terminalType = c.type;
    std::string error;
    EXPECT_EQ(TtyFrontend::Create(desktop, options, &error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(Cooked(terminal.Modes()));
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, before.sa_handler);
  }

  // One terminal screen at a time; the refusals above did not hold it.
  std::string error;
  auto first = TtyFrontend::Create(desktop, OptionsFor(terminal), &error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(Cooked(terminal.Modes()));
  EXPECT_EQ(TtyFrontend::Create(desktop, OptionsFor(terminal), &error), nullptr);
  EXPECT_NE(error.find("already"), std::string::npos) << error;
  first.reset();
  EXPECT_TRUE(Cooked(terminal.Modes()));
  close(pipeFds[0]);
  close(pipeFds[1]);
}

// A process that dies of a signal while the frontend holds the terminal gives the
// terminal back first; the signal still ends it.
// A sanitizer owns the fault signals: on a fault it reports and aborts from inside its
// own handler, where giving the terminal back cannot be done safely. So the real fault is
// tried only in builds without one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(TtyFrontendSignals, FatalSignalsRestoreTheTerminalAndStillEndTheProcess) {
  for (const int signal : {SIGINT, SIGABRT, SIGSEGV}) {
    if (signal == SIGSEGV && kSanitized) continue;
    SCOPED_TRACE(strsignal(signal));
    PseudoTerminal terminal(80, 24, PseudoTerminal::Reading::Later);
    ASSERT_TRUE(terminal.Ready());
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      platform::Desktop desktop;
      std::string error;
      auto frontend = TtyFrontend::Create(desktop, OptionsFor(terminal), &error);
      if (!frontend) _exit(98);
      char byte = 'r';
      if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(97);
      if (signal == SIGSEGV) {
        // A real fault, at an address no check of the compiler's knows to be wrong.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
      } else {
        raise(signal);
      }
      _exit(99);
    }
    terminal.StartReading();
    close(ready[1]);
    close(go[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_FALSE(Cooked(terminal.Modes()));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(go[1]);

    if (signal == SIGSEGV) {
      // A sanitizer reports the fault and exits; without one the signal ends it.
      EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 1) << status;
      if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
      }
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), signal);
    }
    EXPECT_TRUE(Cooked(terminal.Modes()));
    std::string output;
    for (int i = 0; i < 400; ++i) {
      output = terminal.Output();
      if (output.rfind(kLeaveAlternateScreen) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(output.rfind(kLeaveAlternateScreen), std::string::npos);
  }
}

}  // namespace
}  // namespace frontends_test
