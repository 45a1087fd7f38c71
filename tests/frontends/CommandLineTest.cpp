#include "frontends/CommandLine.h"

#include <gtest/gtest.h>

#include <map>

namespace frontends_test {
namespace {

using frontends::CommandLine;
using Ui = CommandLine::Ui;

CommandLine::Environment Env(std::map<std::string, std::string> values) {
  return [values](std::string_view name) -> std::optional<std::string> {
    const auto it = values.find(std::string(name));
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

const CommandLine::Environment kHomeOnly = Env({{"HOME", "/home/u"}});
const CommandLine::Environment kDesktop = Env({{"HOME", "/home/u"}, {"DISPLAY", ":0"}});

CommandLine::Outcome Parse(std::vector<std::string> args, const CommandLine::Environment& env = kHomeOnly) {
  return CommandLine::Parse(args, env, "ferrolind");
}

TEST(CommandLine, DefaultDeviceFolderFollowsTheDataHome) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* expected;
  };
  const Case cases[] = {
      {{{"HOME", "/home/u"}}, "/home/u/.local/share/ferrolind/device"},
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/data"}}, "/data/ferrolind/device"},
      // An empty or relative data home is ignored.
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", ""}}, "/home/u/.local/share/ferrolind/device"},
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "rel/data"}}, "/home/u/.local/share/ferrolind/device"},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLine::DefaultDeviceDir(Env(c.env)), c.expected);
}

TEST(CommandLine, DefaultUiIsAWindowOnlyWithADisplay) {
  EXPECT_EQ(CommandLine::DefaultUi(Env({})), Ui::Tty);
  EXPECT_EQ(CommandLine::DefaultUi(Env({{"DISPLAY", ""}})), Ui::Tty);
  EXPECT_EQ(CommandLine::DefaultUi(Env({{"DISPLAY", ":1"}})), Ui::Sdl);
  EXPECT_EQ(CommandLine::DefaultUi(Env({{"WAYLAND_DISPLAY", "wayland-0"}})), Ui::Sdl);
}

TEST(CommandLine, GoodCommandLines) {
  struct Case {
    std::vector<std::string> args;
    CommandLine::Environment env;
    Ui ui;
    std::string device;
    std::string script;
    int scale;
    std::vector<CommandLine::Card> cards;
    std::optional<std::string> path;
  };
  const std::string home = "/home/u/.local/share/ferrolind/device";
  const Case cases[] = {
      {{}, kHomeOnly, Ui::Tty, home, "", 3, {}, std::nullopt},
      {{}, kDesktop, Ui::Sdl, home, "", 3, {}, std::nullopt},
      {{"--ui", "tty"}, kDesktop, Ui::Tty, home, "", 3, {}, std::nullopt},
      {{"--device", "/d", "--ui=sdl", "--scale", "2"}, kHomeOnly, Ui::Sdl, "/d", "", 2, {}, std::nullopt},
      {{"--script", "keys.txt"}, kDesktop, Ui::Script, home, "keys.txt", 3, {}, std::nullopt},
      {{"--ui", "script"}, kHomeOnly, Ui::Script, home, "-", 3, {}, std::nullopt},
      {{"--ui", "script", "--script", "-"}, kHomeOnly, Ui::Script, home, "-", 3, {}, std::nullopt},
      // "-" after --ui script is the script from standard input, not the PATH.
      {{"--ui", "script", "-"}, kHomeOnly, Ui::Script, home, "-", 3, {}, std::nullopt},
      {{"-", "--ui", "script"}, kHomeOnly, Ui::Script, home, "-", 3, {}, std::nullopt},
      {{"--script", "k.txt", "-"}, kHomeOnly, Ui::Script, home, "k.txt", 3, {}, "-"},
      {{"\\My Documents\\a.zip"}, kHomeOnly, Ui::Tty, home, "", 3, {}, "\\My Documents\\a.zip"},
      {{"--card", "SD=/tmp/sd", "--card=Card 2=/tmp/x=y", "-"},
       kHomeOnly,
       Ui::Tty,
       home,
       "",
       3,
       {{"SD", "/tmp/sd"}, {"Card 2", "/tmp/x=y"}},
       "-"},
      {{"--scale", "8", "--", "--device"}, kHomeOnly, Ui::Tty, home, "", 8, {}, "--device"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const auto outcome = Parse(c.args, c.env);
    ASSERT_TRUE(outcome.commandLine) << outcome.text;
    const CommandLine& line = *outcome.commandLine;
    EXPECT_EQ(line.ui, c.ui);
    EXPECT_EQ(line.deviceDir, c.device);
    EXPECT_EQ(line.script, c.script);
    EXPECT_EQ(line.scale, c.scale);
    EXPECT_EQ(line.cards, c.cards);
    EXPECT_EQ(line.path, c.path);
    EXPECT_EQ(outcome.text, "");
  }
}

TEST(CommandLine, BadCommandLinesExitWithTwoAndUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"a.zip", "b.zip"}, "more than one PATH"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"-x"}, "unknown option -x"},
      {{"--device"}, "--device needs a value"},
      {{"--device="}, "--device needs a folder"},
      {{"--device", "/a", "--device", "/b"}, "--device given twice"},
      {{"--ui", "gtk"}, "--ui is sdl, tty or script"},
      {{"--ui", "sdl", "--script", "k.txt"}, "--script goes with --ui script"},
      {{"--script="}, "--script needs a file"},
      {{"--scale", "0"}, "--scale is a whole number from 1 to 8"},
      {{"--scale", "9"}, "--scale is a whole number"},
      {{"--scale", "2x"}, "--scale is a whole number"},
      {{"--scale", ""}, "--scale is a whole number"},
      {{"--card", "SD"}, "--card needs NAME=HOSTDIR"},
      {{"--card", "=/tmp"}, "--card needs NAME=HOSTDIR"},
      {{"--card", "SD="}, "--card needs NAME=HOSTDIR"},
      {{"--card", "a\\b=/tmp"}, "one folder name"},
      {{"--card", "SD=/a", "--card", "SD=/b"}, "card SD given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto outcome = Parse(c.args);
    EXPECT_FALSE(outcome.commandLine);
    EXPECT_EQ(outcome.exitCode, CommandLine::kUsageExitCode);
    EXPECT_TRUE(outcome.textIsError);
    const std::string firstLine = outcome.text.substr(0, outcome.text.find('\n'));
    EXPECT_TRUE(firstLine.starts_with("ferrolind: ")) << firstLine;
    EXPECT_NE(firstLine.find(c.message), std::string::npos) << firstLine;
    EXPECT_NE(outcome.text.find("usage: ferrolind [--device DIR]"), std::string::npos);
  }
}

TEST(CommandLine, HelpPrintsUsageAndExitsWithZero) {
  const auto outcome = Parse({"--device", "/d", "--help", "--bogus"});
  EXPECT_FALSE(outcome.commandLine);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_FALSE(outcome.textIsError);
  EXPECT_TRUE(outcome.text.starts_with("usage: ferrolind ")) << outcome.text;
}

}  // namespace
}  // namespace frontends_test
