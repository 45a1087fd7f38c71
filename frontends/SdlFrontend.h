#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontends/CardRequest.h"
#include "frontends/CloseSequence.h"
#include "frontends/CommandLine.h"
#include "platform/windowing/InputSource.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace platform {
class Canvas;
class Desktop;
}  // namespace platform

namespace frontends {

// The phone in a window: the 176 x 220 screen scaled up, a help strip with the keys
// below it, and the host keyboard as the keypad (see KeyboardMap). Closing the window
// ends the program as its user would. The scale shrinks until the window fits on the
// display, where it opens centred.
class SdlFrontend : public platform::InputSource {
 public:
  struct Options {
    int scale = 3;
    std::string title = "Phone";
    // The card the card key (F5) puts in and takes out, and whether it starts inserted
    // (the program mounts the command line's cards at start).
    std::optional<CommandLine::Card> card;
    bool cardInserted = true;
    // Whether SDL's drivers without a screen (offscreen, dummy) will do. A user would see
    // nothing, so only tests ask for them.
    bool screenless = false;
  };

  static constexpr int kExitNotEnded = 1;  // the program did not end when the window closed
  // How often the screen is painted while the wait cursor shows, even without changes.
  static constexpr std::chrono::milliseconds kWaitCursorRedraw{250};

  // Opens the window; null with `error` set when there is no display, SDL fell back to
  // a driver without a screen (unless `screenless`), or SDL fails.
  // The desktop must outlive the frontend. Before the frontend goes, stop the threads
  // that post to the desktop and unset the desktop's input source.
  static std::unique_ptr<SdlFrontend> Create(platform::Desktop& desktop, const Options& options,
                                             std::string* error);
  ~SdlFrontend() override;
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  // Without `state` the card key goes by what it did last.
  void SetCardHandler(CardRequest::Handler handler, CardRequest::State state = {}) {
    cardHandler_ = std::move(handler);
    cardState_ = std::move(state);
  }
  std::optional<int> ForcedExitCode() const { return forcedExitCode_; }
  // Window pixels per phone pixel: the one asked for, or less where the display is small.
  int Scale() const { return options_.scale; }
  SDL_Window* Window() const { return window_; }

  // The keys as the help strip lists them, one item per key or group of keys.
  static std::vector<std::u16string> HelpItems(const Options& options);
  // The help strip's lines at `scale`, and the height of one.
  static std::vector<std::u16string> HelpLines(const Options& options, int scale, int* lineHeight);

  void WaitForInput(std::optional<std::chrono::milliseconds> timeout) override;
  void Wake() override;

 private:
  using Clock = std::chrono::steady_clock;

  SdlFrontend(platform::Desktop& desktop, const Options& options);
  bool Open(std::string* error);
  void Handle(const SDL_Event& event);
  void ToggleCard();
  void ReleaseHeldKeys();
  void Redraw();

  platform::Desktop& desktop_;
  Options options_;
  CardRequest::Handler cardHandler_;
  CardRequest::State cardState_;
  bool cardInserted_;

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* screenSurface_ = nullptr;
  SDL_Surface* helpSurface_ = nullptr;
  std::unique_ptr<platform::Canvas> canvas_;
  std::uint32_t wakeEventType_ = 0;
  std::atomic<bool> wakePending_{false};

  std::optional<std::uint64_t> drawnChangeCount_;
  Clock::time_point lastDraw_;
  bool exposed_ = true;
  std::set<std::uint32_t> heldKeys_;

  CloseSequence close_;
  std::optional<int> forcedExitCode_;
};

}  // namespace frontends
