#include "frontends/TtyFrontend.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string_view>
#include <vector>

#include "frontends/TtyKeyMap.h"
#include "frontends/TtyLayout.h"
#include "platform/base/Utf.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace frontends {

namespace {

// What the signal handlers need is process-wide, as signals are.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGQUIT};
constexpr std::size_t kFatalCount = std::size(kFatalSignals);
struct sigaction gPreviousFatal[kFatalCount];
bool gFatalInstalled[kFatalCount];
// A hang-up or a polite request to end closes the program as its user would, so the
// settings are saved and the terminal given back.
constexpr int kCloseSignals[] = {SIGHUP, SIGTERM};
constexpr std::size_t kCloseCount = std::size(kCloseSignals);
struct sigaction gPreviousClose[kCloseCount];
bool gCloseInstalled[kCloseCount];
bool gHandlersInstalled = false;
struct sigaction gPreviousResize;
std::atomic<bool> gFrontendOpen{false};
std::atomic<bool> gTerminalTaken{false};  // ncurses has the terminal in its modes
std::atomic<int> gWakeFd{-1};
std::atomic<bool> gResized{false};
std::atomic<bool> gCloseAsked{false};

void RestoreTerminal() {
  if (gTerminalTaken.exchange(false)) endwin();
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
  RestoreTerminal();
  for (std::size_t i = 0; i < kFatalCount; ++i)
    if (kFatalSignals[i] == signal) sigaction(signal, &gPreviousFatal[i], nullptr);
  // A fault comes back by itself when the instruction runs again, now to the handler
  // that was there before (the default one, or a sanitizer's, which reports it); a
  // signal that was sent has to be sent again.
  const bool fault = info && info->si_code > 0 &&
                     (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL);
  if (!fault) raise(signal);
}

void WakeFromSignal() {
  const int saved = errno;
  if (const int fd = gWakeFd.load(); fd >= 0) [[maybe_unused]]
    auto written = write(fd, "s", 1);
  errno = saved;
}

void OnResize(int) {
  gResized.store(true);
  WakeFromSignal();
}

void OnCloseSignal(int) {
  gCloseAsked.store(true);
  WakeFromSignal();
}

// A signal the process was started to ignore (SIGINT or SIGHUP under nohup) stays
// ignored.
bool Ignored(const struct sigaction& action) {
  return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kFatalCount; ++i) {
    gFatalInstalled[i] = false;
    if (sigaction(kFatalSignals[i], nullptr, &gPreviousFatal[i]) != 0 || Ignored(gPreviousFatal[i])) continue;
    gFatalInstalled[i] = sigaction(kFatalSignals[i], &action, nullptr) == 0;
  }
  gCloseAsked.store(false);
  struct sigaction close {};
  close.sa_handler = OnCloseSignal;
  sigemptyset(&close.sa_mask);
  for (std::size_t i = 0; i < kCloseCount; ++i) {
    gCloseInstalled[i] = false;
    if (sigaction(kCloseSignals[i], nullptr, &gPreviousClose[i]) != 0 || Ignored(gPreviousClose[i])) continue;
    gCloseInstalled[i] = sigaction(kCloseSignals[i], &close, nullptr) == 0;
  }
  // Installed before ncurses starts, so it keeps out of resizing and leaves it to us:
  // its own handler would only be heard by a wait on this thread, and the signal may
  // go to any thread.
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, &gPreviousResize);
  gHandlersInstalled = true;
}

void RemoveSignalHandlers() {
  if (!gHandlersInstalled) return;
  gHandlersInstalled = false;
  for (std::size_t i = 0; i < kFatalCount; ++i)
    if (gFatalInstalled[i]) sigaction(kFatalSignals[i], &gPreviousFatal[i], nullptr);
  for (std::size_t i = 0; i < kCloseCount; ++i)
    if (gCloseInstalled[i]) sigaction(kCloseSignals[i], &gPreviousClose[i], nullptr);
  sigaction(SIGWINCH, &gPreviousResize, nullptr);
}

const cchar_t* FrameCharacter(char16_t c) {
  switch (c) {
    case u'\u250C': return WACS_ULCORNER;
    case u'\u2510': return WACS_URCORNER;
    case u'\u2514': return WACS_LLCORNER;
    case u'\u2518': return WACS_LRCORNER;
    case u'\u2500': return WACS_HLINE;
    case u'\u2191': return WACS_UARROW;
    case u'\u2193': return WACS_DARROW;
    default: return WACS_VLINE;
  }
}

// The phone's text for ncurses: UTF-16 pairs joined, control characters shown as '?'.
std::wstring ForTerminal(std::u16string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000)) c = U'?';
    wide += static_cast<wchar_t>(c);
  }
  return wide;
}

void AppendUtf16(std::u16string& text, char32_t c) {
  if (c < 0x10000) {
    text += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (c >> 10));
    text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

// ncurses keeps one block from the first newterm of a process to its end, where the
// leak checker of sanitized builds would count it; so does the session bus library SDL
// starts with its video, when a window is refused and the program falls back to the
// terminal. The symbol is looked up only by that checker, once per process.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\nleak:libdbus-1.so\n"; }

TtyFrontend::TtyFrontend(platform::Desktop& desktop, const Options& options)
    : desktop_(desktop), options_(options), cardInserted_(options.cardInserted), close_(desktop) {}

std::unique_ptr<TtyFrontend> TtyFrontend::Create(platform::Desktop& desktop, const Options& options,
                                                 std::string* error) {
  if (gFrontendOpen.exchange(true)) {
    *error = "the terminal is already in use by another screen";
    return nullptr;
  }
  std::unique_ptr<TtyFrontend> frontend(new TtyFrontend(desktop, options));
  if (!frontend->Open(error)) return nullptr;
  return frontend;
}

bool TtyFrontend::Open(std::string* error) {
  if (!isatty(options_.inputFd) || !isatty(options_.outputFd)) {
    *error = "the terminal screen needs a terminal as standard input and output";
    return false;
  }
  std::string type = options_.terminalType;
  if (type.empty()) {
    const char* term = std::getenv("TERM");
    type = term ? term : "";
  }
  if (type.empty()) {
    *error = "TERM is not set, so the terminal's type is unknown";
    return false;
  }

  // The phone's texts are Unicode. The plain C locale usually means none was chosen
  // rather than a terminal without UTF-8, and in it ncurses would show every letter
  // outside ASCII as a question mark; another chosen character set is respected.
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    if (std::setlocale(LC_CTYPE, "C.UTF-8")) previousCtype_ = saved;
  }

  if (pipe2(wakePipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
    *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  const int inputCopy = dup(options_.inputFd);
  const int outputCopy = dup(options_.outputFd);
  if (inputCopy >= 0) in_ = fdopen(inputCopy, "r");
  if (outputCopy >= 0) out_ = fdopen(outputCopy, "w");
  if (!in_ || !out_) {
    if (!in_ && inputCopy >= 0) close(inputCopy);
    if (!out_ && outputCopy >= 0) close(outputCopy);
    *error = std::string("cannot open the terminal: ") + std::strerror(errno);
    return false;
  }

  gWakeFd.store(wakePipe_[1]);
  InstallSignalHandlers();
  screen_ = newterm(type.c_str(), out_, in_);
  if (!screen_) {
    *error = "the terminal type \"" + type + "\" is unknown";
    return false;
  }
  gTerminalTaken.store(true);
  // A terminal that cannot move its cursor (TERM=dumb) would show a single line of
  // jumble.
  const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
  if (!cursorAddress || cursorAddress == reinterpret_cast<char*>(-1)) {
    *error = "the terminal type \"" + type + "\" cannot place text on the screen";
    return false;
  }
  static const bool restoreAtExit = std::atexit(RestoreTerminal) == 0;
  (void)restoreAtExit;

  set_escdelay(kEscapeDelayMs);
  // Raw: Ctrl-C is a key of ours, not a signal.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  curs_set(0);
  for (const auto& [sequence, code] : TtyKeyMap::ExtraSequences()) define_key(sequence.c_str(), code);
  return true;
}

TtyFrontend::~TtyFrontend() {
  if (screen_) {
    RestoreTerminal();
    delscreen(screen_);
  }
  RemoveSignalHandlers();
  gWakeFd.store(-1);
  for (int fd : wakePipe_)
    if (fd >= 0) close(fd);
  if (in_) std::fclose(in_);
  if (out_) std::fclose(out_);
  if (previousCtype_) std::setlocale(LC_CTYPE, previousCtype_->c_str());
  if (!exitMessage_.empty()) std::cerr << exitMessage_;
  gFrontendOpen.store(false);
}

void TtyFrontend::Wake() {
  // One byte in the pipe is enough however many threads call.
  if (wakePending_.exchange(true)) return;
  [[maybe_unused]] auto written = write(wakePipe_[1], "w", 1);
}

void TtyFrontend::WaitForInput(std::optional<std::chrono::milliseconds> timeout) {
  auto now = Clock::now();
  std::optional<Clock::time_point> limit;
  if (timeout) limit = now + *timeout;

  if (gCloseAsked.exchange(false)) close_.Start(now);
  // Closing runs one step at each idle moment, as the key script's quit does.
  if (!forcedExitCode_) {
    switch (close_.StepWhenIdle(timeout, now, &limit)) {
      case CloseSequence::Progress::InputGiven: return;
      case CloseSequence::Progress::Waiting: break;
      case CloseSequence::Progress::GaveUp:
        exitMessage_ = "the program did not end within " +
                       std::to_string(CloseSequence::kGracePeriod.count() / 1000) + " s of being closed\n";
        forcedExitCode_ = kExitNotEnded;
        desktop_.PostQuitMessage(kExitNotEnded);
        return;
    }
  }

  // Keys go in one at a time, each once the program has handled the one before
  // completely (a soft key's command included).
  if (!pendingKeys_.empty() && (!timeout || timeout->count() > 0) && desktop_.IsIdle()) {
    DeliverKey();
    return;
  }

  if (gResized.exchange(false)) Resize();
  const bool waitCursor = desktop_.WaitCursor();
  if (mustDraw_ || drawnChangeCount_ != desktop_.ChangeCount() || waitCursor != drawnWaitCursor_ ||
      (waitCursor && now - lastDraw_ >= kWaitCursorRedraw))
    Redraw();
  if (waitCursor && (!limit || lastDraw_ + kWaitCursorRedraw < *limit)) limit = lastDraw_ + kWaitCursorRedraw;

  pollfd waits[2] = {{wakePipe_[0], POLLIN, 0}, {options_.inputFd, POLLIN, 0}};
  int waitMs = -1;
  if (limit) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*limit - Clock::now()).count();
    waitMs = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
  }
  // A signal (a resize) cuts the wait short; the next call sees what it did.
  if (poll(waits, inputGone_ ? 1 : 2, waitMs) <= 0) return;

  if (waits[0].revents & POLLIN) {
    wakePending_.store(false);
    char drain[64];
    while (read(wakePipe_[0], drain, sizeof drain) > 0) {
    }
  }
  if (inputGone_) return;
  if (waits[1].revents & POLLIN) ReadKeys();
  // A hang-up comes with POLLIN (the end of the input) and goes on being reported.
  if (waits[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    // The terminal went away: nobody can answer the program any more, so end it.
    inputGone_ = true;
    close_.Start(Clock::now());
  }
}

void TtyFrontend::ReadKeys() {
  // Everything that is waiting, so an escape sequence ncurses did not know arrives
  // whole. Bytes, not wide characters: ncurses gives up on the rest of the input after
  // a byte that is no character.
  std::vector<TtyKeyMap::Key> bytes;
  for (int got = wgetch(stdscr); got != ERR; got = wgetch(stdscr))
    bytes.push_back({got >= KEY_MIN, static_cast<std::uint32_t>(got)});
  for (const TtyKeyMap::Action& action : TtyKeyMap::Translate(TtyKeyMap::Decode(bytes, &partialInput_)))
    pendingKeys_.push_back(action);
}

void TtyFrontend::DeliverKey() {
  using Kind = TtyKeyMap::Action::Kind;
  const TtyKeyMap::Action action = pendingKeys_.front();
  pendingKeys_.pop_front();
  if (action.kind == Kind::Resize || action.kind == Kind::Repaint) {
    // On KEY_RESIZE ncurses has taken the new size already (it is also the echo of
    // our own resize_term): only the picture is left to do.
    clearok(curscr, TRUE);
    mustDraw_ = true;
    return;
  }
  // While the program is being ended the keys are the close sequence's.
  if (action.kind == Kind::None || close_.Started()) return;
  if (!status_.empty()) {
    status_.clear();
    mustDraw_ = true;
  }
  switch (action.kind) {
    case Kind::Press: desktop_.PressKey(action.vk); break;
    case Kind::Type: {
      std::u16string typed;
      AppendUtf16(typed, action.character);
      desktop_.TypeText(typed);
      break;
    }
    case Kind::Card: ToggleCard(); break;
    case Kind::Close: close_.Start(Clock::now()); break;
    default: break;
  }
}

void TtyFrontend::Resize() {
  winsize size{};
  if (ioctl(options_.outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  // The terminal may have moved or cut what it showed: paint it all.
  clearok(curscr, TRUE);
  mustDraw_ = true;
}

void TtyFrontend::Redraw() {
  drawnChangeCount_ = desktop_.ChangeCount();
  drawnWaitCursor_ = desktop_.WaitCursor();
  lastDraw_ = Clock::now();
  mustDraw_ = false;

  platform::TextScreen text;
  desktop_.RenderText(text);
  const std::u16string help = status_.empty() ? TtyKeyMap::Help(options_.card.has_value()) : status_;
  // Everything is written again each time; ncurses sends only the difference.
  werase(stdscr);
  for (const TtyLayout::Row& row : TtyLayout::Arrange(text.Lines(), help, getmaxx(stdscr), getmaxy(stdscr))) {
    switch (row.style) {
      case TtyLayout::Style::Frame:
        wattrset(stdscr, A_NORMAL);
        for (std::size_t i = 0; i < row.text.size(); ++i)
          mvwadd_wch(stdscr, row.y, row.x + static_cast<int>(i), FrameCharacter(row.text[i]));
        continue;
      case TtyLayout::Style::Bar: wattrset(stdscr, A_REVERSE); break;
      case TtyLayout::Style::Help: wattrset(stdscr, A_DIM); break;
      case TtyLayout::Style::Text: wattrset(stdscr, A_NORMAL); break;
    }
    const std::wstring wide = ForTerminal(row.text);
    mvwaddnwstr(stdscr, row.y, row.x, wide.c_str(), static_cast<int>(wide.size()));
  }
  wattrset(stdscr, A_NORMAL);
  wnoutrefresh(stdscr);
  doupdate();
}

void TtyFrontend::ToggleCard() {
  mustDraw_ = true;
  if (!options_.card) {
    status_ = u"No card: start with --card NAME=HOSTDIR";
    return;
  }
  const std::u16string name = u"\\" + platform::FromUtf8(options_.card->name);
  if (!cardHandler_) {
    status_ = u"Cards are not supported here";
    return;
  }
  if (cardState_) cardInserted_ = cardState_(options_.card->name);
  CardRequest request;
  request.action = cardInserted_ ? CardRequest::Action::Remove : CardRequest::Action::Insert;
  request.name = options_.card->name;
  request.hostDir = options_.card->hostDir;
  std::string error;
  if (cardHandler_(request, &error)) {
    cardInserted_ = !cardInserted_;
    status_ = u"Card " + name + (cardInserted_ ? u" in" : u" out");
  } else {
    status_ = u"Card " + name + u": " + platform::FromUtf8(error.empty() ? std::string("failed") : error);
  }
}

}  // namespace frontends
