// The entry point of both builds: FERROLIND_ITALIAN picks the Italian resource set.
#include <clocale>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Startup.h"
#include "frontends/CommandLine.h"
#include "frontends/ScriptFrontend.h"
#include "frontends/SdlFrontend.h"
#include "frontends/TtyFrontend.h"
#include "main/DefaultDevice.h"
#include "platform/base/DateTimeFormat.h"
#include "platform/base/PlatformLanguage.h"
#include "platform/base/Utf.h"
#include "platform/shell/StorageCards.h"
#include "platform/storage/Device.h"
#include "platform/windowing/Desktop.h"
#include "resources/StringTable.h"
#ifdef FERROLIND_ITALIAN
#include "resources/it/ItalianResources.h"
#else
#include "resources/cs/CzechResources.h"
#endif

namespace {

constexpr int kExitDeviceFailed = 1;
// A key script given to a second start is not run: its caller must not take that for
// success.
constexpr int kExitScriptNotRun = 5;

// Storage cards asked for by the frontends: mounted, and the shell tells the program.
bool CardInserted(const std::string& name) {
  return platform::StorageCards::IsInserted(platform::FromUtf8(name));
}

bool ChangeCard(const frontends::CardRequest& request, std::string* error) {
  const std::u16string name = platform::FromUtf8(request.name);
  const platform::ErrorCode status = request.action == frontends::CardRequest::Action::Insert
                                         ? platform::StorageCards::Insert(name, request.hostDir)
                                         : platform::StorageCards::Remove(name);
  if (status == platform::kSuccess) return true;
  *error = "card " + request.name + ": ";
  const std::string host = request.hostDir.string();
  switch (status) {
    case platform::kErrorPathNotFound: *error += host + " is no folder"; break;
    case platform::kErrorInvalidParameter:
      *error += host + " overlaps the device or another card (it is, holds or lies inside one)";
      break;
    case platform::kErrorAlreadyExists:
      *error += "the phone already has a top-level \\" + request.name;
      break;
    case platform::kErrorFileNotFound: *error += "no such card"; break;
    case platform::kErrorInvalidName: *error += "\"" + request.name + "\" is no folder name"; break;
    case platform::kErrorAccessDenied: *error += host + " may not be read"; break;
    default:
      *error += request.action == frontends::CardRequest::Action::Insert ? "the card could not be put in"
                                                                         : "the card could not be taken out";
      break;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const auto outcome = frontends::CommandLine::Parse(argc, argv);
  if (!outcome.commandLine) {
    (outcome.textIsError ? std::cerr : std::cout) << outcome.text;
    return outcome.exitCode;
  }
  const frontends::CommandLine& options = *outcome.commandLine;

#ifdef FERROLIND_ITALIAN
  ferrolind::SetActiveResources(&ferrolind::ItalianResources());
  platform::SetPlatformLanguage("it");
  platform::SetDeviceLocale("it");
#else
  ferrolind::SetActiveResources(&ferrolind::CzechResources());
  platform::SetPlatformLanguage("cs");
  platform::SetDeviceLocale("cs");
#endif

  std::string error;
  if (!ferrolind_main::PrepareDefaultDevice(options.deviceDir, &error)) {
    std::cerr << "ferrolind: " << error << "\n";
    return kExitDeviceFailed;
  }
  const auto device = platform::Device::Open(options.deviceDir, &error);
  if (!device) {
    std::cerr << "ferrolind: " << error << "\n";
    return kExitDeviceFailed;
  }
  platform::Device::SetCurrent(device.get());

  platform::Desktop desktop;
  // Cards given on the command line are in the phone from the start; one that cannot
  // be put in is a mistake in the options, so the program does not start without it.
  for (const auto& card : options.cards) {
    std::string cardError;
    if (!ChangeCard({frontends::CardRequest::Action::Insert, card.name, card.hostDir}, &cardError)) {
      std::cerr << "ferrolind: " << cardError << "\n";
      return frontends::CommandLine::kUsageExitCode;
    }
  }
  std::unique_ptr<platform::InputSource> input;
  std::function<std::optional<int>()> forcedExitCode;
  std::ifstream scriptFile;
  frontends::CommandLine::Ui ui = options.ui;
  if (ui == frontends::CommandLine::Ui::Script) {
    std::istream* script = &std::cin;
    if (options.script != "-") {
      // A folder opens as a file that reads as empty: it would run as an empty script.
      std::error_code ec;
      if (!std::filesystem::is_directory(options.script, ec)) scriptFile.open(options.script);
      if (!scriptFile.is_open()) {
        std::cerr << "ferrolind: cannot read the key script " << options.script << "\n";
        return frontends::ScriptFrontend::kExitScriptError;
      }
      script = &scriptFile;
    }
    auto frontend = std::make_unique<frontends::ScriptFrontend>(desktop, *script, std::cout, std::cerr);
    if (frontend->ForcedExitCode()) return *frontend->ForcedExitCode();
    frontend->SetCardHandler(ChangeCard);
    forcedExitCode = [f = frontend.get()] { return f->ForcedExitCode(); };
    input = std::move(frontend);
  }
  if (ui == frontends::CommandLine::Ui::Sdl) {
    frontends::SdlFrontend::Options sdlOptions;
    sdlOptions.scale = options.scale;
    sdlOptions.title = "Ferrolind";
    if (!options.cards.empty()) sdlOptions.card = options.cards.front();
    auto frontend = frontends::SdlFrontend::Create(desktop, sdlOptions, &error);
    if (frontend) {
      frontend->SetCardHandler(ChangeCard, CardInserted);
      forcedExitCode = [f = frontend.get()] { return f->ForcedExitCode(); };
      input = std::move(frontend);
    } else if (options.uiGiven) {
      std::cerr << "ferrolind: " << error << "\n";
      return frontends::CommandLine::kUsageExitCode;
    } else {
      // The environment named a display that did not open: the terminal will do.
      ui = frontends::CommandLine::Ui::Tty;
    }
  }
  if (ui == frontends::CommandLine::Ui::Tty) {
    frontends::TtyFrontend::Options ttyOptions;
    if (!options.cards.empty()) ttyOptions.card = options.cards.front();
    auto frontend = frontends::TtyFrontend::Create(desktop, ttyOptions, &error);
    if (!frontend) {
      std::cerr << "ferrolind: " << error << "\n";
      return frontends::CommandLine::kUsageExitCode;
    }
    frontend->SetCardHandler(ChangeCard, CardInserted);
    forcedExitCode = [f = frontend.get()] { return f->ForcedExitCode(); };
    input = std::move(frontend);
  }
  desktop.SetInputSource(input.get());

  const std::u16string argument = options.path ? platform::FromUtf8(*options.path) : std::u16string();
  ferrolind::StartReport report;
  int exitCode = ferrolind::RunFerrolind(options.deviceDir, argument, &report);
  if (!report.message.empty()) std::cerr << "ferrolind: " << report.message << "\n";
  if (auto forced = forcedExitCode()) exitCode = *forced;
  if (report.secondStart && options.ui == frontends::CommandLine::Ui::Script) exitCode = kExitScriptNotRun;
  desktop.SetInputSource(nullptr);
  return exitCode;
}
