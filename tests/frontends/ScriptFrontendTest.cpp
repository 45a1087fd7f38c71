#include "frontends/ScriptFrontend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "EchoWindow.h"
#include "platform/windowing/Desktop.h"
#include "support/ScratchFolder.h"

namespace frontends_test {
namespace {

using frontends::CardRequest;
using frontends::ScriptFrontend;

// A desktop on the test thread with the echo window as the program's main window.
class ScriptRun : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.Open()); }

  // Runs the script to its end as the program's main would; returns the exit status.
  // `afterLoop` runs before the frontend goes, as a program stops its workers then.
  int Run(const std::string& script, const CardRequest::Handler& cards = nullptr,
          const std::function<void()>& afterLoop = nullptr) {
    std::istringstream in(script);
    ScriptFrontend frontend(desktop, in, out, err);
    if (cards) frontend.SetCardHandler(cards);
    desktop.SetInputSource(&frontend);
    const int code = desktop.RunMessageLoop();
    if (afterLoop) afterLoop();
    desktop.SetInputSource(nullptr);
    forced = frontend.ForcedExitCode();
    return forced.value_or(code);
  }

  platform::Desktop desktop;
  EchoWindow window;
  std::ostringstream out;
  std::ostringstream err;
  std::optional<int> forced;
};

TEST_F(ScriptRun, KeysTypingAndScreenOutput) {
  const int code =
      Run("# a comment, then a blank line\n"
          "\n"
          "key down 2\n"
          "  key 5\n"
          "type Hé  x\n"
          "key hash\n"
          "screen\n");
  EXPECT_EQ(code, 7) << err.str();
  EXPECT_FALSE(forced);
  EXPECT_EQ(out.str(),
            "--- screen ---\n"
            "== Echo ==\n"
            "keys: down down 5 hash\n"
            "typed: 5Hé  x#\n"
            "[]   []\n"
            "--- end ---\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(ScriptRun, EachKeyPressIsHandledCompletelyBeforeTheNext) {
  // Every key makes the window post itself a message: presses sent ahead of time would
  // be handled before those posts.
  struct Poster : EchoWindow {
    std::string order;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                                 platform::LParam lParam) override {
      if (message == platform::WM_KEYDOWN) {
        order += 'k';
        platform::Screen().PostMessage(Handle(), platform::WM_USER + 1);
      } else if (message == platform::WM_USER + 1) {
        order += 'p';
        return 0;
      }
      return EchoWindow::WindowProc(message, wParam, lParam);
    }
  };
  desktop.DestroyWindow(window.Handle());
  Poster poster;
  ASSERT_TRUE(poster.Open());
  EXPECT_EQ(Run("key up 3\nkey down\n"), 7);
  EXPECT_EQ(poster.order, "kpkpkpkp");
}

TEST_F(ScriptRun, WaitLetsTimersFire) {
  EXPECT_EQ(Run("key 1\nwait 300\nscreen\n"), 7);
  EXPECT_NE(out.str().find("status: tick"), std::string::npos) << out.str();
}

TEST_F(ScriptRun, WaitForSeesWhatATimerShows) {
  EXPECT_EQ(Run("key 1\nwait-for tick 5000\nscreen\n"), 7) << err.str();
  EXPECT_NE(out.str().find("status: tick"), std::string::npos);
}

TEST_F(ScriptRun, WaitForIsWokenByAnotherThreadsPost) {
  std::thread worker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    desktop.PostMessage(window.Handle(), platform::WM_USER);
  });
  const int code = Run("wait-for \"status: posted\"\nscreen\n", nullptr, [&] { worker.join(); });
  EXPECT_EQ(code, 7) << err.str();
  EXPECT_NE(out.str().find("status: posted"), std::string::npos);
}

TEST_F(ScriptRun, WaitForTimeoutEndsWithThreeAndShowsTheScreen) {
  const int code = Run("key up\nwait-for never there 30\nkey down\n");
  EXPECT_EQ(code, ScriptFrontend::kExitWaitTimedOut);
  EXPECT_EQ(forced, ScriptFrontend::kExitWaitTimedOut);
  EXPECT_NE(err.str().find("line 2: wait-for \"never there\" timed out after 30 ms"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("keys: up\n"), std::string::npos) << err.str();
  EXPECT_EQ(window.keys, std::vector<std::string>{"up"});
}

TEST_F(ScriptRun, QuitClosesTheMainWindowAndSkipsTheRest) {
  EXPECT_EQ(Run("key left\nquit\nkey right\n"), 7);
  EXPECT_FALSE(forced);
  EXPECT_EQ(window.keys, std::vector<std::string>{"left"});
  EXPECT_EQ(window.events, std::vector<std::string>{"close"});
  EXPECT_FALSE(desktop.IsWindow(window.Handle()));
}

TEST_F(ScriptRun, TheEndOfTheScriptClosesOpenModalsWithBackFirst) {
  EXPECT_EQ(Run("key soft1\nscreen\n"), 7) << err.str();
  EXPECT_NE(out.str().find("modal: Question\n"), std::string::npos) << out.str();
  EXPECT_EQ(window.modalBackPresses, 1);
  // Back went to the modal window, not the main one; then the main window closed.
  EXPECT_EQ(window.events, (std::vector<std::string>{"modal", "modal done", "close"}));
}

TEST_F(ScriptRun, BackPressesAreBoundedWhenAModalStaysOpen) {
  // The modal ignores Back; after the bounded presses the main window is closed anyway,
  // which ends the program from inside the modal loop.
  EXPECT_EQ(Run("key soft2\n"), 7) << err.str();
  EXPECT_EQ(window.modalBackPresses, frontends::CloseSequence::kMaxBackPresses);
  EXPECT_EQ(window.events, (std::vector<std::string>{"modal", "close", "modal done"}));
}

TEST_F(ScriptRun, AProgramThatDoesNotEndIsGivenUpOnWithOne) {
  window.refuseClose = true;
  EXPECT_EQ(Run("quit\n"), ScriptFrontend::kExitNotEnded);
  EXPECT_EQ(forced, ScriptFrontend::kExitNotEnded);
  EXPECT_NE(err.str().find("did not end"), std::string::npos);
  EXPECT_EQ(window.events, std::vector<std::string>{"close"});
}

TEST_F(ScriptRun, SyntaxErrorStopsTheScriptBeforeItsFirstCommand) {
  std::istringstream in("key up\n\nkey sideways\n");
  ScriptFrontend frontend(desktop, in, out, err);
  // Known before the program runs, so the program can stop before it starts.
  EXPECT_EQ(frontend.ForcedExitCode(), ScriptFrontend::kExitScriptError);
  EXPECT_NE(err.str().find("line 3: unknown key \"sideways\""), std::string::npos) << err.str();
  desktop.SetInputSource(&frontend);
  EXPECT_EQ(desktop.RunMessageLoop(), ScriptFrontend::kExitScriptError);
  desktop.SetInputSource(nullptr);
  EXPECT_TRUE(window.keys.empty());
}

TEST_F(ScriptRun, CardCommandsGoToTheHandler) {
  std::vector<CardRequest> requests;
  const int code = Run("card insert SD Card /tmp/some card\ncard remove SD\n",
                       [&](const CardRequest& request, std::string*) {
                         requests.push_back(request);
                         return true;
                       });
  EXPECT_EQ(code, 7) << err.str();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].action, CardRequest::Action::Insert);
  EXPECT_EQ(requests[0].name, "SD");
  EXPECT_EQ(requests[0].hostDir, std::filesystem::path("Card /tmp/some card"));
  EXPECT_EQ(requests[1].action, CardRequest::Action::Remove);
  EXPECT_EQ(requests[1].name, "SD");
}

TEST_F(ScriptRun, CardFailuresAndAMissingHandlerEndWithFour) {
  EXPECT_EQ(Run("card remove SD\nkey up\n"), ScriptFrontend::kExitScriptError);
  EXPECT_NE(err.str().find("line 1: cards are not supported here"), std::string::npos) << err.str();
  EXPECT_TRUE(window.keys.empty());
}

TEST_F(ScriptRun, AFailingCardHandlerEndsWithFourAndItsReason) {
  const int code =
      Run("key up\ncard insert SD /nowhere\nkey down\n", [](const CardRequest&, std::string* error) {
        *error = "no such folder";
        return false;
      });
  EXPECT_EQ(code, ScriptFrontend::kExitScriptError);
  EXPECT_NE(err.str().find("line 2: card insert SD failed: no such folder"), std::string::npos) << err.str();
  EXPECT_EQ(window.keys, std::vector<std::string>{"up"});
}

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

TEST_F(ScriptRun, ShotWritesTheScreenAsPng) {
  testing_support::ScratchFolder temp;
  const auto file = temp.Path() / "the screen.png";
  EXPECT_EQ(Run("key 2\nshot " + file.string() + "\n"), 7) << err.str();
  std::ifstream png(file, std::ios::binary);
  ASSERT_TRUE(png) << "no picture written";
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
  EXPECT_EQ(BigEndian32(header + 16), 176u);
  EXPECT_EQ(BigEndian32(header + 20), 220u);
}

TEST_F(ScriptRun, AShotThatCannotBeWrittenEndsWithFour) {
  EXPECT_EQ(Run("shot /nonexistent-folder/x.png\nkey up\n"), ScriptFrontend::kExitScriptError);
  EXPECT_NE(err.str().find("line 1: cannot write /nonexistent-folder/x.png"), std::string::npos) << err.str();
  EXPECT_TRUE(window.keys.empty());
}

}  // namespace
}  // namespace frontends_test
