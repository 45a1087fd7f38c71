#include "frontends/SdlFrontend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "EchoWindow.h"
#include "support/ScopedEnvironmentVariable.h"

namespace frontends_test {
namespace {

using frontends::CardRequest;
using frontends::SdlFrontend;

SDL_Event KeyEvent(std::uint32_t type, SDL_Keycode keycode, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = keycode;
  return event;
}

SDL_Event TextEvent(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  return event;
}

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  Push(event);
}

// The window frontend on SDL's display-less video driver, fed with the events a
// keyboard would make.
class SdlRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Open());
    SdlFrontend::Options options;
    options.scale = 2;
    options.screenless = true;
    options.card = frontends::CommandLine::Card{"SD", "/tmp/sd"};
    std::string error;
    frontend = SdlFrontend::Create(desktop, options, &error);
    ASSERT_TRUE(frontend) << error;
    frontend->SetCardHandler([this](const CardRequest& request, std::string*) {
      cards.push_back(request);
      return true;
    });
  }

  // `afterLoop` runs while the frontend is still the input source, as a program stops
  // its workers then.
  int Run(const std::function<void()>& afterLoop = nullptr) {
    desktop.SetInputSource(frontend.get());
    const int code = desktop.RunMessageLoop();
    if (afterLoop) afterLoop();
    desktop.SetInputSource(nullptr);
    return frontend->ForcedExitCode().value_or(code);
  }

  // SDL's display-less driver, for this fixture's tests only.
  testing_support::ScopedEnvironmentVariable videoDriver{"SDL_VIDEODRIVER", "dummy"};
  platform::Desktop desktop;
  EchoWindow window;
  std::unique_ptr<SdlFrontend> frontend;
  std::vector<CardRequest> cards;
};

TEST_F(SdlRun, KeysAndTextBecomePhoneKeysAndTypedText) {
  Push(KeyEvent(SDL_KEYDOWN, SDLK_RETURN));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, true));  // a held action key acts once
  Push(KeyEvent(SDL_KEYUP, SDLK_RETURN));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
  Push(TextEvent("4*#Ab"));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_a));     // letters arrive as text only
  Push(KeyEvent(SDL_KEYDOWN, SDLK_KP_7));  // Num Lock off: no text follows
  PushQuit();
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(window.keys, (std::vector<std::string>{"action", "4", "star", "hash", "7"}));
  EXPECT_EQ(window.typed, u"4*#Ab7");
  // Both Back keys reached the main window (no modal was open), then it closed.
  EXPECT_EQ(window.events, (std::vector<std::string>{"cancel", "cancel", "close"}));
}

TEST_F(SdlRun, HeldArrowsRepeatAndStayDownUntilReleased) {
  // The window checks the key state at each press, as the program does while the user
  // holds a key; the second press lets the key go.
  struct Holder : EchoWindow {
    std::vector<bool> heldAtPress;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                                 platform::LParam lParam) override {
      if (message == platform::WM_KEYDOWN && wParam == platform::VK_DOWN) {
        heldAtPress.push_back((platform::Screen().GetAsyncKeyState(platform::VK_DOWN) & 0x8000) != 0);
        if (heldAtPress.size() == 2) {
          Push(KeyEvent(SDL_KEYUP, SDLK_DOWN));
          PushQuit();
        }
      }
      return EchoWindow::WindowProc(message, wParam, lParam);
    }
  };
  desktop.DestroyWindow(window.Handle());
  Holder holder;
  ASSERT_TRUE(holder.Open());
  Push(KeyEvent(SDL_KEYDOWN, SDLK_DOWN));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_DOWN, true));
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(holder.heldAtPress, (std::vector<bool>{true, true}));
  EXPECT_EQ(desktop.GetAsyncKeyState(platform::VK_DOWN) & 0x8000, 0u);
}

TEST_F(SdlRun, CardKeyTakesTheCardOutAndPutsItBack) {
  Push(KeyEvent(SDL_KEYDOWN, SDLK_F5));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_F5, true));  // held: no further toggles
  Push(KeyEvent(SDL_KEYUP, SDLK_F5));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_F5));
  PushQuit();
  EXPECT_EQ(Run(), 7);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].action, CardRequest::Action::Remove);
  EXPECT_EQ(cards[0].name, "SD");
  EXPECT_EQ(cards[1].action, CardRequest::Action::Insert);
  EXPECT_EQ(cards[1].hostDir, std::filesystem::path("/tmp/sd"));
}

TEST_F(SdlRun, ClosingTheWindowClosesModalsFirst) {
  Push(KeyEvent(SDL_KEYDOWN, SDLK_F1));  // the echo window opens a modal window
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(window.modalBackPresses, 1);
  EXPECT_EQ(window.events, (std::vector<std::string>{"modal", "modal done", "close"}));
}

TEST_F(SdlRun, APostFromAnotherThreadWakesTheWindow) {
  // Nothing else happens: only the worker's post can end the wait for events.
  struct Waker : EchoWindow {
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                                 platform::LParam lParam) override {
      if (message == platform::WM_USER) PushQuit();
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
  EXPECT_EQ(Run([&] { worker.join(); }), 7);
  EXPECT_EQ(waker.status, u"posted");
}

TEST(SdlFrontendCreate, RefusesADriverWithoutAScreen) {
  for (const char* driver : {"dummy", "offscreen"}) {
    SCOPED_TRACE(driver);
    testing_support::ScopedEnvironmentVariable videoDriver{"SDL_VIDEODRIVER", driver};
    platform::Desktop desktop;
    std::string error;
    EXPECT_EQ(SdlFrontend::Create(desktop, SdlFrontend::Options{}, &error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
  }
}

// An X server of 640 x 480 pixels for one test: Xvfb picks a free display number and
// tells it on a pipe.
class SmallDisplay {
 public:
  SmallDisplay() {
    int numberPipe[2];
    if (pipe(numberPipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Only calls that are safe after a fork, then exec at once.
      dup2(numberPipe[1], 3);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(numberPipe[1]);
    char buffer[32] = {};
    std::size_t got = 0;
    // Xvfb writes the number and a newline once it takes connections.
    for (ssize_t n;
         got < sizeof buffer - 1 && (n = read(numberPipe[0], buffer + got, sizeof buffer - 1 - got)) > 0;) {
      got += static_cast<std::size_t>(n);
      if (std::memchr(buffer, '\n', got)) break;
    }
    close(numberPipe[0]);
    if (got > 0 && std::isdigit(static_cast<unsigned char>(buffer[0])))
      name_ = ":" + std::to_string(std::atoi(buffer));
  }
  ~SmallDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  SmallDisplay(const SmallDisplay&) = delete;
  SmallDisplay& operator=(const SmallDisplay&) = delete;
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

TEST(SdlFrontendDisplay, AScaleTooLargeForTheDisplayShrinksUntilTheWindowFits) {
  SmallDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  testing_support::ScopedEnvironmentVariable name{"DISPLAY", display.Name().c_str()};
  testing_support::ScopedEnvironmentVariable driver{"SDL_VIDEODRIVER", "x11"};
  platform::Desktop desktop;
  SdlFrontend::Options options;
  options.scale = 8;
  std::string error;
  auto frontend = SdlFrontend::Create(desktop, options, &error);
  ASSERT_TRUE(frontend) << error;
  // 480 pixels hold the phone's 220 rows once (twice leaves no room for the help and
  // the title bar).
  EXPECT_EQ(frontend->Scale(), 1);
  SDL_Window* window = frontend->Window();
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_GE(x, 0);
  EXPECT_GT(y, 0);
  EXPECT_LE(x + width, 640);
  EXPECT_LE(y + height, 480);
  // Centred across.
  EXPECT_LE(std::abs((640 - width) / 2 - x), 1);
}

TEST(SdlFrontendHelp, ListsEveryKeyAndTheCard) {
  SdlFrontend::Options options;
  const std::vector<std::u16string> keys{u"\u2191\u2193\u2190\u2192 move", u"Enter = action",
                                         u"F1 / F2 = soft keys", u"Esc / Backspace = Back", u"0-9 * #"};
  EXPECT_EQ(SdlFrontend::HelpItems(options), keys);
  options.card = frontends::CommandLine::Card{"SD", "/tmp"};
  auto withCard = keys;
  withCard.push_back(u"F5 = card \\SD in / out");
  EXPECT_EQ(SdlFrontend::HelpItems(options), withCard);
}

}  // namespace
}  // namespace frontends_test
