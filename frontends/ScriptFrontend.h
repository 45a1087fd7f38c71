#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "frontends/CardRequest.h"
#include "frontends/CloseSequence.h"
#include "frontends/ScriptCommand.h"
#include "platform/windowing/InputSource.h"

namespace platform {
class Desktop;
}

namespace frontends {

// The headless frontend: the phone's keys come from a key script, and the screen goes
// out as text (`screen`) or PNG pictures (`shot`). The script is read whole when the
// frontend is made, so a syntax error stops it before its first command.
//
// The message loop calls WaitForInput whenever it has handled everything that was
// ready; only then does the next command run, so each command sees the program idle.
class ScriptFrontend : public platform::InputSource {
 public:
  // Exit statuses of the script's own making (otherwise the program's code stands).
  static constexpr int kExitNotEnded = 1;      // the program did not end when asked
  static constexpr int kExitWaitTimedOut = 3;  // a wait-for did not see its text
  static constexpr int kExitScriptError = 4;   // syntax error or a command that failed

  // `screenOut` receives `screen` output, `errors` the messages. Both must outlive the
  // frontend, as must the desktop. Before the frontend goes, stop the threads that post
  // to the desktop and unset the desktop's input source.
  ScriptFrontend(platform::Desktop& desktop, std::istream& script, std::ostream& screenOut,
                 std::ostream& errors);

  // The program's way of inserting and removing cards; without one, `card` commands
  // end the script as unsupported.
  void SetCardHandler(CardRequest::Handler handler) { cardHandler_ = std::move(handler); }

  // Set when the script decided the exit status (syntax error, wait-for timeout, a
  // program that would not end): the program should exit with it instead of its own
  // code. Known right after construction for a syntax error.
  std::optional<int> ForcedExitCode() const { return forcedExitCode_; }

  void WaitForInput(std::optional<std::chrono::milliseconds> timeout) override;
  void Wake() override;

 private:
  using Clock = std::chrono::steady_clock;

  // Runs the current command (or its next step). False when it has to wait: `until`
  // then says how long at most.
  bool RunStep(Clock::time_point now, std::optional<Clock::time_point>* until);
  void Finish(int exitCode, const std::string& message);
  void Block(std::optional<Clock::time_point> until);
  bool Shot(const ScriptCommand& command);

  platform::Desktop& desktop_;
  std::ostream& screenOut_;
  std::ostream& errors_;
  CardRequest::Handler cardHandler_;

  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;                       // the command running or to run
  int pressesDone_ = 0;                        // of a `key` command with a count
  std::optional<Clock::time_point> deadline_;  // of a running `wait` or `wait-for`
  CloseSequence close_;
  std::optional<int> forcedExitCode_;
  bool finished_ = false;

  std::mutex wakeMutex_;
  std::condition_variable wakeSignal_;
  bool woken_ = false;
};

}  // namespace frontends
