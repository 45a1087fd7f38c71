#include "frontends/ScriptFrontend.h"

#include <ostream>

#include "platform/base/Utf.h"
#include "platform/graphics/Canvas.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace frontends {

namespace {

// How often a running wait-for looks at the screen even when nothing woke it.
constexpr std::chrono::milliseconds kWaitForPoll{100};

std::string LinePrefix(const ScriptCommand& command) { return "line " + std::to_string(command.line) + ": "; }

}  // namespace

ScriptFrontend::ScriptFrontend(platform::Desktop& desktop, std::istream& script, std::ostream& screenOut,
                               std::ostream& errors)
    : desktop_(desktop), screenOut_(screenOut), errors_(errors), close_(desktop) {
  std::string error;
  if (!ScriptCommand::ParseScript(script, &commands_, &error)) {
    errors_ << "script: " << error << std::endl;
    commands_.clear();
    forcedExitCode_ = kExitScriptError;
  }
}

void ScriptFrontend::Wake() {
  {
    std::lock_guard lock(wakeMutex_);
    woken_ = true;
  }
  wakeSignal_.notify_all();
}

void ScriptFrontend::Block(std::optional<Clock::time_point> until) {
  std::unique_lock lock(wakeMutex_);
  if (until) {
    wakeSignal_.wait_until(lock, *until, [this] { return woken_; });
  } else {
    wakeSignal_.wait(lock, [this] { return woken_; });
  }
  woken_ = false;
}

void ScriptFrontend::Finish(int exitCode, const std::string& message) {
  if (!message.empty()) errors_ << "script: " << message << std::endl;
  forcedExitCode_ = exitCode;
  finished_ = true;
  desktop_.PostQuitMessage(exitCode);
}

void ScriptFrontend::WaitForInput(std::optional<std::chrono::milliseconds> timeout) {
  const auto now = Clock::now();
  std::optional<Clock::time_point> limit;
  if (timeout) limit = now + *timeout;

  if (finished_) {
    // The quit is posted; a nested loop that still waits gets no further input.
    Block(limit);
    return;
  }
  if (forcedExitCode_) {
    Finish(*forcedExitCode_, "");
    return;
  }
  // A due timer or a message that came in meanwhile goes first: commands run only when
  // the program has nothing left to do.
  if ((timeout && timeout->count() <= 0) || !desktop_.IsIdle()) return;

  std::optional<Clock::time_point> until;
  if (RunStep(now, &until)) return;
  if (until && (!limit || *until < *limit)) limit = until;
  Block(limit);
}

bool ScriptFrontend::RunStep(Clock::time_point now, std::optional<Clock::time_point>* until) {
  if (close_.Started()) {
    Clock::time_point closeUntil;
    switch (close_.Step(now, &closeUntil)) {
      case CloseSequence::Progress::InputGiven: return true;
      case CloseSequence::Progress::Waiting: *until = closeUntil; return false;
      case CloseSequence::Progress::GaveUp:
        Finish(kExitNotEnded, "the program did not end within " +
                                  std::to_string(CloseSequence::kGracePeriod.count() / 1000) +
                                  " s of being closed");
        return true;
    }
  }
  if (next_ >= commands_.size()) {
    // The end of the script ends the program as `quit` does.
    close_.Start(now);
    return RunStep(now, until);
  }

  const ScriptCommand& command = commands_[next_];
  switch (command.kind) {
    case ScriptCommand::Kind::Key:
      // One press at a time: the program handles each before the next.
      desktop_.PressKey(command.key);
      if (++pressesDone_ >= command.count) {
        pressesDone_ = 0;
        ++next_;
      }
      return true;

    case ScriptCommand::Kind::Type:
      desktop_.TypeText(command.text);
      ++next_;
      return true;

    case ScriptCommand::Kind::Screen: {
      platform::TextScreen screen;
      desktop_.RenderText(screen);
      screenOut_ << "--- screen ---\n" << screen.ToUtf8() << "--- end ---" << std::endl;
      ++next_;
      return true;
    }

    case ScriptCommand::Kind::Shot:
      if (!Shot(command)) {
        Finish(kExitScriptError, LinePrefix(command) + "cannot write " + command.file.string());
        return true;
      }
      ++next_;
      return true;

    case ScriptCommand::Kind::Wait:
      if (!deadline_) deadline_ = now + command.duration;
      if (now < *deadline_) {
        *until = *deadline_;
        return false;
      }
      deadline_.reset();
      ++next_;
      return true;

    case ScriptCommand::Kind::WaitFor: {
      if (!deadline_) deadline_ = now + command.duration;
      platform::TextScreen screen;
      desktop_.RenderText(screen);
      if (screen.Contains(command.text)) {
        deadline_.reset();
        ++next_;
        return true;
      }
      if (now >= *deadline_) {
        Finish(kExitWaitTimedOut, LinePrefix(command) + "wait-for \"" + platform::ToUtf8(command.text) +
                                      "\" timed out after " + std::to_string(command.duration.count()) +
                                      " ms; the screen was:\n" + screen.ToUtf8() + "--- end ---");
        return true;
      }
      *until = std::min(*deadline_, now + kWaitForPoll);
      return false;
    }

    case ScriptCommand::Kind::CardInsert:
    case ScriptCommand::Kind::CardRemove: {
      const bool insert = command.kind == ScriptCommand::Kind::CardInsert;
      const std::string what = std::string("card ") + (insert ? "insert " : "remove ") + command.cardName;
      if (!cardHandler_) {
        Finish(kExitScriptError, LinePrefix(command) + "cards are not supported here");
        return true;
      }
      CardRequest request;
      request.action = insert ? CardRequest::Action::Insert : CardRequest::Action::Remove;
      request.name = command.cardName;
      request.hostDir = command.file;
      std::string error;
      if (!cardHandler_(request, &error)) {
        Finish(kExitScriptError,
               LinePrefix(command) + what + " failed" + (error.empty() ? "" : ": " + error));
        return true;
      }
      ++next_;
      return true;
    }

    case ScriptCommand::Kind::Quit:
      // What follows `quit` is not run.
      next_ = commands_.size();
      close_.Start(now);
      return RunStep(now, until);
  }
  return true;
}

bool ScriptFrontend::Shot(const ScriptCommand& command) {
  platform::Canvas canvas(platform::kScreenWidth, platform::kScreenHeight);
  desktop_.Paint(canvas);
  return canvas.SavePng(command.file);
}

}  // namespace frontends
