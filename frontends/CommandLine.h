#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frontends {

// The program's command line:
//   [--device DIR] [--ui sdl|tty|script] [--script FILE|-] [--scale N] [--card NAME=HOSTDIR]... [PATH]
struct CommandLine {
  enum class Ui { Sdl, Tty, Script };

  // A storage card the user brings along: `\NAME` on the phone is HOSTDIR on the host.
  struct Card {
    std::string name;
    std::filesystem::path hostDir;
    friend bool operator==(const Card&, const Card&) = default;
  };

  struct Outcome;

  // Looks up an environment variable; nullopt when it is not set.
  using Environment = std::function<std::optional<std::string>(std::string_view name)>;

  std::filesystem::path deviceDir;
  Ui ui = Ui::Tty;
  // Whether --ui or --script chose the screen. A screen chosen by default gives way to
  // the terminal when no window opens.
  bool uiGiven = false;
  // The key script for Ui::Script: a file, or "-" for standard input.
  std::string script;
  int scale = 3;
  std::vector<Card> cards;
  // The program's one optional argument.
  std::optional<std::string> path;

  static constexpr int kMaxScale = 8;
  // The exit code of a command line the program cannot run with.
  static constexpr int kUsageExitCode = 2;

  // `args` without the program name.
  static Outcome Parse(std::span<const std::string> args, const Environment& environment,
                       std::string_view programName = "ferrolind");
  // The process's own arguments and environment.
  static Outcome Parse(int argc, char** argv);

  // $XDG_DATA_HOME/ferrolind/device, else ~/.local/share/ferrolind/device.
  static std::filesystem::path DefaultDeviceDir(const Environment& environment);
  // A window when a display exists, else the terminal.
  static Ui DefaultUi(const Environment& environment);
  static std::string Usage(std::string_view programName);
  // The environment of this process (HOME falls back to the password database).
  static Environment ProcessEnvironment();
};

// What parsing decided: either a command line to run with, or an exit code and the text
// to print first (usage for --help on standard output; an error and the usage on
// standard error).
struct CommandLine::Outcome {
  std::optional<CommandLine> commandLine;
  int exitCode = 0;
  std::string text;
  bool textIsError = false;
};

}  // namespace frontends
