#include "frontends/CommandLine.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace frontends {

namespace {

bool IsSet(const std::optional<std::string>& value) { return value && !value->empty(); }

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::filesystem::path CommandLine::DefaultDeviceDir(const Environment& environment) {
  // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
  if (const auto data = environment("XDG_DATA_HOME"); IsSet(data) && (*data)[0] == '/')
    return std::filesystem::path(*data) / "ferrolind" / "device";
  const auto home = environment("HOME");
  const std::filesystem::path base = IsSet(home) ? std::filesystem::path(*home) : std::filesystem::path(".");
  return base / ".local" / "share" / "ferrolind" / "device";
}

CommandLine::Ui CommandLine::DefaultUi(const Environment& environment) {
  return IsSet(environment("DISPLAY")) || IsSet(environment("WAYLAND_DISPLAY")) ? Ui::Sdl : Ui::Tty;
}

std::string CommandLine::Usage(std::string_view programName) {
  std::string text = "usage: ";
  text += programName;
  text +=
      " [--device DIR] [--ui sdl|tty|script] [--script FILE|-] [--scale N]\n"
      "       [--card NAME=HOSTDIR]... [PATH]\n"
      "\n"
      "  --device DIR          the emulated phone (default $XDG_DATA_HOME/ferrolind/device,\n"
      "                        else ~/.local/share/ferrolind/device)\n"
      "  --ui sdl|tty|script   a window, the terminal, or a key script without a screen\n"
      "                        (default: sdl when a display exists, else tty)\n"
      "  --script FILE|-       the key script to run (\"-\": standard input); implies --ui script\n"
      "  --scale N             window pixels per phone pixel, 1 to 8 (default 3)\n"
      "  --card NAME=HOSTDIR   a storage card \\NAME backed by the host folder HOSTDIR\n"
      "  PATH                  a file to open at start (a .zip is offered for unpacking)\n"
      "  --help                this text\n";
  return text;
}

CommandLine::Outcome CommandLine::Parse(std::span<const std::string> args, const Environment& environment,
                                        std::string_view programName) {
  auto fail = [&](const std::string& message) {
    Outcome outcome;
    outcome.exitCode = kUsageExitCode;
    outcome.text = std::string(programName) + ": " + message + "\n" + Usage(programName);
    outcome.textIsError = true;
    return outcome;
  };

  CommandLine line;
  std::optional<std::string> device, ui, script, scale;
  bool optionsEnded = false;
  bool dash = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-" is standard input: the key script's when there is to be one (below).
    if (arg == "-" && !optionsEnded && !dash) {
      dash = true;
      continue;
    }
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      if (line.path) return fail("more than one PATH given: \"" + *line.path + "\" and \"" + arg + "\"");
      line.path = arg;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      Outcome outcome;
      outcome.text = Usage(programName);
      return outcome;
    }

    // "--name value" or "--name=value".
    std::string name = arg;
    std::optional<std::string> value;
    if (const auto eq = arg.find('='); eq != std::string::npos && arg.starts_with("--")) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    std::optional<std::string>* single = nullptr;
    if (name == "--device")
      single = &device;
    else if (name == "--ui")
      single = &ui;
    else if (name == "--script")
      single = &script;
    else if (name == "--scale")
      single = &scale;
    else if (name != "--card")
      return fail("unknown option " + name);

    if (!value) {
      if (i + 1 >= args.size()) return fail(name + " needs a value");
      value = args[++i];
    }
    if (single) {
      if (*single) return fail(name + " given twice");
      *single = *value;
      continue;
    }

    const auto eq = value->find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == value->size())
      return fail("--card needs NAME=HOSTDIR, not \"" + *value + "\"");
    Card card{value->substr(0, eq), value->substr(eq + 1)};
    if (card.name.find_first_of("\\/") != std::string::npos)
      return fail("a card name is one folder name, not \"" + card.name + "\"");
    for (const Card& other : line.cards)
      if (other.name == card.name) return fail("card " + card.name + " given twice");
    line.cards.push_back(std::move(card));
  }

  if (device) {
    if (device->empty()) return fail("--device needs a folder");
    line.deviceDir = *device;
  } else {
    line.deviceDir = DefaultDeviceDir(environment);
  }

  line.uiGiven = ui || script;
  if (ui) {
    if (*ui == "sdl")
      line.ui = Ui::Sdl;
    else if (*ui == "tty")
      line.ui = Ui::Tty;
    else if (*ui == "script")
      line.ui = Ui::Script;
    else
      return fail("--ui is sdl, tty or script, not \"" + *ui + "\"");
  } else {
    line.ui = script ? Ui::Script : DefaultUi(environment);
  }

  if (dash && (line.ui != Ui::Script || script)) {
    if (line.path) return fail("more than one PATH given: \"" + *line.path + "\" and \"-\"");
    line.path = "-";
  }
  if (script) {
    if (line.ui != Ui::Script) return fail("--script goes with --ui script");
    if (script->empty()) return fail("--script needs a file or -");
    line.script = *script;
  } else if (line.ui == Ui::Script) {
    line.script = "-";
  }

  if (scale) {
    const auto n = ParseInt(*scale);
    if (!n || *n < 1 || *n > kMaxScale)
      return fail("--scale is a whole number from 1 to " + std::to_string(kMaxScale) + ", not \"" + *scale +
                  "\"");
    line.scale = *n;
  }

  Outcome outcome;
  outcome.commandLine = std::move(line);
  return outcome;
}

CommandLine::Environment CommandLine::ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const std::string key(name);
    if (const char* value = std::getenv(key.c_str())) return std::string(value);
    if (key == "HOME") {
      if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return std::string(entry->pw_dir);
    }
    return std::nullopt;
  };
}

CommandLine::Outcome CommandLine::Parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "ferrolind";
  return Parse(args, ProcessEnvironment(), program);
}

}  // namespace frontends
