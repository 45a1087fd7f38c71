#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "frontends/CardRequest.h"
#include "frontends/CloseSequence.h"
#include "frontends/CommandLine.h"
#include "frontends/TtyKeyMap.h"
#include "platform/windowing/InputSource.h"

struct screen;  // ncurses' SCREEN

namespace platform {
class Desktop;
}

namespace frontends {

// The phone in a terminal (ncurses, wide characters): the text screen in a frame of the
// phone's proportions, the title bar at its top and the soft keys at its bottom, and a
// line of key help below (see TtyLayout and TtyKeyMap). Only what changed goes out to
// the terminal. Ctrl-C ends the program as its user would.
//
// The terminal is restored when the frontend goes, at exit, and when the process dies
// of a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGQUIT), which
// then takes its course. SIGHUP, SIGTERM and a hang-up of the terminal end the program
// as Ctrl-C does. One frontend at a time per process.
class TtyFrontend : public platform::InputSource {
 public:
  struct Options {
    // The card the card key (F5) puts in and takes out, and whether it starts inserted
    // (the program mounts the command line's cards at start).
    std::optional<CommandLine::Card> card;
    bool cardInserted = true;
    // The terminal: standard input and output unless a test brings a pseudo-terminal.
    int inputFd = STDIN_FILENO;
    int outputFd = STDOUT_FILENO;
    // The terminal type; empty for $TERM.
    std::string terminalType;
  };

  static constexpr int kExitNotEnded = 1;  // the program did not end when asked
  // How often the screen is drawn while the wait cursor shows, even without changes.
  static constexpr std::chrono::milliseconds kWaitCursorRedraw{250};
  // How long a lone Escape waits for the rest of a key's escape sequence.
  static constexpr int kEscapeDelayMs = 25;

  // Takes over the terminal; null with `error` set when there is no terminal or its
  // type is unknown. The desktop must outlive the frontend; unset the desktop's input
  // source before the frontend goes.
  static std::unique_ptr<TtyFrontend> Create(platform::Desktop& desktop, const Options& options,
                                             std::string* error);
  ~TtyFrontend() override;
  TtyFrontend(const TtyFrontend&) = delete;
  TtyFrontend& operator=(const TtyFrontend&) = delete;

  // Without `state` the card key goes by what it did last.
  void SetCardHandler(CardRequest::Handler handler, CardRequest::State state = {}) {
    cardHandler_ = std::move(handler);
    cardState_ = std::move(state);
  }
  std::optional<int> ForcedExitCode() const { return forcedExitCode_; }

  void WaitForInput(std::optional<std::chrono::milliseconds> timeout) override;
  void Wake() override;

 private:
  using Clock = std::chrono::steady_clock;

  TtyFrontend(platform::Desktop& desktop, const Options& options);
  bool Open(std::string* error);
  void ReadKeys();
  void DeliverKey();
  void ToggleCard();
  void Resize();
  void Redraw();

  platform::Desktop& desktop_;
  Options options_;
  CardRequest::Handler cardHandler_;
  CardRequest::State cardState_;
  bool cardInserted_;

  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  screen* screen_ = nullptr;
  int wakePipe_[2] = {-1, -1};
  std::atomic<bool> wakePending_{false};
  bool inputGone_ = false;
  std::string partialInput_;  // the first bytes of a character still coming
  std::deque<TtyKeyMap::Action> pendingKeys_;
  std::optional<std::string> previousCtype_;  // when Open had to change the character set

  std::optional<std::uint64_t> drawnChangeCount_;
  bool drawnWaitCursor_ = false;
  bool mustDraw_ = true;
  Clock::time_point lastDraw_;
  // Shown instead of the key help until the next key (what the card key did).
  std::u16string status_;

  CloseSequence close_;
  std::optional<int> forcedExitCode_;
  std::string exitMessage_;  // written to standard error once the terminal is restored
};

}  // namespace frontends
