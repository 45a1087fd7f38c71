#include "frontends/SdlFrontend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "frontends/KeyboardMap.h"
#include "platform/base/Utf.h"
#include "platform/graphics/Canvas.h"
#include "platform/windowing/Desktop.h"

namespace frontends {

namespace {

constexpr platform::Color kHelpBackground = 0x202020;
constexpr platform::Color kHelpText = 0xE0E0E0;
constexpr int kHelpPadding = 4;
constexpr char16_t kHelpGap[] = u"   ";
// Room left for the window manager's title bar and frame around the window.
constexpr int kTitleAllowance = 32;
constexpr int kFrameAllowance = 8;

// Small windows get a smaller font so the help still fits in a few lines.
platform::FontSpec HelpFont(int scale) { return {scale >= 3 ? 9 : (scale == 2 ? 8 : 7), false}; }

SDL_Surface* NewSurface(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  // Blending would cost ten times the copy and there is nothing to blend with.
  if (surface) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  return surface;
}

void CopyPixels(const platform::Canvas& canvas, SDL_Surface* surface) {
  SDL_LockSurface(surface);
  const std::uint32_t* from = canvas.Pixels();
  auto* to = static_cast<std::uint8_t*>(surface->pixels);
  const std::size_t row = static_cast<std::size_t>(canvas.Width()) * sizeof(std::uint32_t);
  for (int y = 0; y < canvas.Height(); ++y)
    std::memcpy(to + static_cast<std::size_t>(y) * surface->pitch,
                from + static_cast<std::size_t>(y) * canvas.Width(), row);
  SDL_UnlockSurface(surface);
}

int HelpHeight(const std::vector<std::u16string>& lines, int lineHeight) {
  return static_cast<int>(lines.size()) * lineHeight + 2 * kHelpPadding;
}

}  // namespace

std::vector<std::u16string> SdlFrontend::HelpLines(const Options& options, int scale, int* lineHeight) {
  // Items are never split across lines.
  const platform::FontSpec font = HelpFont(scale);
  const int width = platform::kScreenWidth * scale;
  std::vector<std::u16string> lines;
  platform::Canvas measure(1, 1);
  *lineHeight = measure.LineHeight(font);
  for (const std::u16string& item : HelpItems(options)) {
    if (!lines.empty() &&
        measure.TextWidth(lines.back() + kHelpGap + item, font) <= width - 2 * kHelpPadding) {
      lines.back() += kHelpGap + item;
    } else {
      lines.push_back(item);
    }
  }
  return lines;
}

std::vector<std::u16string> SdlFrontend::HelpItems(const Options& options) {
  std::vector<std::u16string> items{u"\u2191\u2193\u2190\u2192 move", u"Enter = action",
                                    u"F1 / F2 = soft keys", u"Esc / Backspace = Back", u"0-9 * #"};
  if (options.card) items.push_back(u"F5 = card \\" + platform::FromUtf8(options.card->name) + u" in / out");
  return items;
}

SdlFrontend::SdlFrontend(platform::Desktop& desktop, const Options& options)
    : desktop_(desktop), options_(options), cardInserted_(options.cardInserted), close_(desktop) {}

std::unique_ptr<SdlFrontend> SdlFrontend::Create(platform::Desktop& desktop, const Options& options,
                                                 std::string* error) {
  std::unique_ptr<SdlFrontend> frontend(new SdlFrontend(desktop, options));
  if (!frontend->Open(error)) return nullptr;
  return frontend;
}

bool SdlFrontend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view driverName = driver ? driver : "";
  if (!options_.screenless && (driverName == "offscreen" || driverName == "dummy")) {
    *error = "cannot open a window: no display could be opened (SDL's video driver would be \"" +
             std::string(driverName) + "\", which shows nothing)";
    return false;
  }

  // The whole window must be on the display, its title and soft keys included: the
  // scale shrinks until it fits what the display leaves free, less the frame.
  SDL_Rect usable{0, 0, 0, 0};
  const bool bounded = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  int scale = std::clamp(options_.scale, 1, CommandLine::kMaxScale);
  std::vector<std::u16string> lines;
  int lineHeight = 0;
  for (;; --scale) {
    lines = HelpLines(options_, scale, &lineHeight);
    const int height = platform::kScreenHeight * scale + HelpHeight(lines, lineHeight);
    if (scale == 1 || !bounded ||
        (platform::kScreenWidth * scale + kFrameAllowance <= usable.w &&
         height + kTitleAllowance + kFrameAllowance <= usable.h))
      break;
  }
  const int width = platform::kScreenWidth * scale;
  const int helpHeight = HelpHeight(lines, lineHeight);
  const int height = platform::kScreenHeight * scale + helpHeight;
  const platform::FontSpec font = HelpFont(scale);
  platform::Canvas helpCanvas(width, helpHeight);
  helpCanvas.FillRect({0, 0, width, helpHeight}, kHelpBackground);
  for (std::size_t i = 0; i < lines.size(); ++i)
    helpCanvas.DrawText(lines[i], {kHelpPadding, kHelpPadding + static_cast<int>(i) * lineHeight}, font,
                        kHelpText);

  // Centred in the free part of the display, the title bar below its top edge.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (bounded) {
    x = usable.x + std::max(0, (usable.w - width) / 2);
    y = usable.y + std::max(kTitleAllowance, (usable.h - height + kTitleAllowance) / 2);
  }
  window_ = SDL_CreateWindow(options_.title.c_str(), x, y, width, height, 0);
  screenSurface_ = NewSurface(platform::kScreenWidth, platform::kScreenHeight);
  helpSurface_ = NewSurface(width, helpHeight);
  wakeEventType_ = SDL_RegisterEvents(1);
  if (!window_ || !screenSurface_ || !helpSurface_ || wakeEventType_ == static_cast<std::uint32_t>(-1)) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  CopyPixels(helpCanvas, helpSurface_);
  canvas_ = std::make_unique<platform::Canvas>(platform::kScreenWidth, platform::kScreenHeight);
  options_.scale = scale;
  SDL_StartTextInput();
  return true;
}

SdlFrontend::~SdlFrontend() {
  if (screenSurface_) SDL_FreeSurface(screenSurface_);
  if (helpSurface_) SDL_FreeSurface(helpSurface_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlFrontend::Wake() {
  // One wake event in the queue is enough however many threads call.
  if (wakePending_.exchange(true)) return;
  SDL_Event event{};
  event.type = wakeEventType_;
  SDL_PushEvent(&event);
}

void SdlFrontend::Redraw() {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  drawnChangeCount_ = desktop_.ChangeCount();
  lastDraw_ = Clock::now();
  exposed_ = false;
  desktop_.Paint(*canvas_);
  CopyPixels(*canvas_, screenSurface_);
  SDL_Rect screen{0, 0, platform::kScreenWidth * options_.scale, platform::kScreenHeight * options_.scale};
  SDL_BlitScaled(screenSurface_, nullptr, target, &screen);
  SDL_Rect help{0, screen.h, helpSurface_->w, helpSurface_->h};
  SDL_BlitSurface(helpSurface_, nullptr, target, &help);
  SDL_UpdateWindowSurface(window_);
}

void SdlFrontend::WaitForInput(std::optional<std::chrono::milliseconds> timeout) {
  auto now = Clock::now();
  std::optional<Clock::time_point> limit;
  if (timeout) limit = now + *timeout;

  // Closing runs one step at each idle moment, as the key script's quit does.
  if (!forcedExitCode_) {
    switch (close_.StepWhenIdle(timeout, now, &limit)) {
      case CloseSequence::Progress::InputGiven: return;
      case CloseSequence::Progress::Waiting: break;
      case CloseSequence::Progress::GaveUp:
        std::cerr << "the program did not end within " << CloseSequence::kGracePeriod.count() / 1000
                  << " s of its window closing\n";
        forcedExitCode_ = kExitNotEnded;
        desktop_.PostQuitMessage(kExitNotEnded);
        return;
    }
  }

  const bool waitCursor = desktop_.WaitCursor();
  if (exposed_ || drawnChangeCount_ != desktop_.ChangeCount() ||
      (waitCursor && now - lastDraw_ >= kWaitCursorRedraw))
    Redraw();
  if (waitCursor && (!limit || lastDraw_ + kWaitCursorRedraw < *limit)) limit = lastDraw_ + kWaitCursorRedraw;

  SDL_Event event;
  int got = 0;
  if (limit) {
    now = Clock::now();
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*limit - now).count();
    got = SDL_WaitEventTimeout(&event, static_cast<int>(std::clamp<long long>(left, 0, 1 << 30)));
  } else {
    got = SDL_WaitEvent(&event);
  }
  if (!got) return;
  Handle(event);
  while (SDL_PollEvent(&event)) Handle(event);
}

void SdlFrontend::Handle(const SDL_Event& event) {
  if (event.type == wakeEventType_) {
    wakePending_.store(false);
    return;
  }
  switch (event.type) {
    case SDL_QUIT: close_.Start(Clock::now()); return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: close_.Start(Clock::now()); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseHeldKeys(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: exposed_ = true; break;
        default: break;
      }
      return;
    case SDL_KEYDOWN: {
      const SDL_Keysym& sym = event.key.keysym;
      if (sym.sym == SDLK_F5) {
        if (!event.key.repeat) ToggleCard();
        return;
      }
      const auto key = KeyboardMap::ForKeycode(sym.sym, sym.mod);
      if (!key) return;
      if (key->held) {
        // Every repeat is another press; the key stays down for GetAsyncKeyState.
        heldKeys_.insert(key->vk);
        desktop_.KeyDown(key->vk);
      } else if (!event.key.repeat) {
        desktop_.PressKey(key->vk);
      }
      return;
    }
    case SDL_KEYUP: {
      const auto key = KeyboardMap::ForKeycode(event.key.keysym.sym, event.key.keysym.mod);
      if (key && key->held && heldKeys_.erase(key->vk)) desktop_.KeyUp(key->vk);
      return;
    }
    case SDL_TEXTINPUT: {
      const std::u16string text = platform::FromUtf8(event.text.text);
      std::u16string typed;
      for (char16_t c : text) {
        if (const std::uint32_t vk = KeyboardMap::ForCharacter(c)) {
          if (!typed.empty()) {
            desktop_.TypeText(typed);
            typed.clear();
          }
          desktop_.PressKey(vk);
        } else if (c >= 0x20) {
          typed += c;
        }
      }
      if (!typed.empty()) desktop_.TypeText(typed);
      return;
    }
    default: return;
  }
}

void SdlFrontend::ReleaseHeldKeys() {
  for (std::uint32_t vk : heldKeys_) desktop_.KeyUp(vk);
  heldKeys_.clear();
}

void SdlFrontend::ToggleCard() {
  if (!options_.card) return;
  if (cardState_) cardInserted_ = cardState_(options_.card->name);
  CardRequest request;
  request.action = cardInserted_ ? CardRequest::Action::Remove : CardRequest::Action::Insert;
  request.name = options_.card->name;
  request.hostDir = options_.card->hostDir;
  const char* verb = cardInserted_ ? "remove" : "insert";
  if (!cardHandler_) {
    std::cerr << "card " << verb << " " << request.name << ": cards are not supported here\n";
    return;
  }
  std::string error;
  if (cardHandler_(request, &error)) {
    cardInserted_ = !cardInserted_;
  } else {
    std::cerr << "card " << verb << " " << request.name << " failed" << (error.empty() ? "" : ": ") << error
              << "\n";
  }
}

}  // namespace frontends
