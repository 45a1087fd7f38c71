// A stand-in program for trying the frontends by hand: the echo window of the frontend
// tests as the main window, run with the real command line.
//   frontend_demo --ui sdl --card SD=/tmp
//   frontend_demo --ui tty --card SD=/tmp
//   frontend_demo --script keys.txt
#include <fstream>
#include <iostream>
#include <memory>

#include "EchoWindow.h"
#include "frontends/CommandLine.h"
#include "frontends/ScriptFrontend.h"
#include "frontends/SdlFrontend.h"
#include "frontends/TtyFrontend.h"

using frontends::CardRequest;
using frontends::CommandLine;

int main(int argc, char** argv) {
  const auto outcome = CommandLine::Parse(argc, argv);
  if (!outcome.commandLine) {
    (outcome.textIsError ? std::cerr : std::cout) << outcome.text;
    return outcome.exitCode;
  }
  const CommandLine& line = *outcome.commandLine;

  platform::Desktop desktop;
  frontends_test::EchoWindow window;
  window.exitCode = 0;
  if (!window.Open()) return 1;
  const CardRequest::Handler cards = [&](const CardRequest& request, std::string*) {
    window.status = platform::FromUtf8(
        (request.action == CardRequest::Action::Insert ? "card in: \\" : "card out: \\") + request.name);
    desktop.Invalidate();
    return true;
  };

  if (line.ui == CommandLine::Ui::Script) {
    std::ifstream file;
    if (line.script != "-") {
      file.open(line.script);
      if (!file) {
        std::cerr << "cannot read " << line.script << "\n";
        return 2;
      }
    }
    frontends::ScriptFrontend script(desktop, line.script == "-" ? std::cin : file, std::cout, std::cerr);
    if (script.ForcedExitCode()) return *script.ForcedExitCode();
    script.SetCardHandler(cards);
    desktop.SetInputSource(&script);
    const int code = desktop.RunMessageLoop();
    desktop.SetInputSource(nullptr);
    return script.ForcedExitCode().value_or(code);
  }

  if (line.ui == CommandLine::Ui::Sdl) {
    frontends::SdlFrontend::Options options;
    options.scale = line.scale;
    options.title = "Frontend demo";
    if (!line.cards.empty()) options.card = line.cards.front();
    std::string error;
    auto sdl = frontends::SdlFrontend::Create(desktop, options, &error);
    if (!sdl) {
      std::cerr << error << "\n";
      return 1;
    }
    sdl->SetCardHandler(cards);
    desktop.SetInputSource(sdl.get());
    const int code = desktop.RunMessageLoop();
    desktop.SetInputSource(nullptr);
    // What the window got, for checking a session by hand.
    for (const auto& text : window.Lines()) std::cout << platform::ToUtf8(text) << "\n";
    return sdl->ForcedExitCode().value_or(code);
  }

  frontends::TtyFrontend::Options options;
  if (!line.cards.empty()) options.card = line.cards.front();
  std::string error;
  auto tty = frontends::TtyFrontend::Create(desktop, options, &error);
  if (!tty) {
    std::cerr << error << "\n";
    return 1;
  }
  tty->SetCardHandler(cards);
  desktop.SetInputSource(tty.get());
  const int code = desktop.RunMessageLoop();
  desktop.SetInputSource(nullptr);
  const std::optional<int> forced = tty->ForcedExitCode();
  tty.reset();  // the terminal is back: what the window got can be printed
  for (const auto& text : window.Lines()) std::cout << platform::ToUtf8(text) << "\n";
  return forced.value_or(code);
}
