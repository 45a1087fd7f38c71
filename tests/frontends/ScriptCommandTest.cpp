#include "frontends/ScriptCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/base/Keys.h"

namespace frontends_test {
namespace {

using frontends::ScriptCommand;
using Kind = ScriptCommand::Kind;
using std::chrono::milliseconds;

TEST(ScriptCommand, BlankLinesAndCommentsAreNoCommands) {
  for (const char* line : {"", "   ", "\t", "# key up", "   # indented comment", "\r"}) {
    std::string error = "stale";
    EXPECT_FALSE(ScriptCommand::ParseLine(line, 1, &error)) << line;
    EXPECT_EQ(error, "") << line;
  }
}

ScriptCommand Make(Kind kind) {
  ScriptCommand command;
  command.kind = kind;
  return command;
}
ScriptCommand Key(std::uint32_t vk, int count = 1) {
  ScriptCommand command = Make(Kind::Key);
  command.key = vk;
  command.count = count;
  return command;
}
ScriptCommand WithText(Kind kind, std::u16string text, long ms = 0) {
  ScriptCommand command = Make(kind);
  command.text = std::move(text);
  command.duration = milliseconds(ms);
  return command;
}
ScriptCommand Wait(long ms) {
  ScriptCommand command = Make(Kind::Wait);
  command.duration = milliseconds(ms);
  return command;
}
ScriptCommand WithFile(Kind kind, std::string file, std::string card = "") {
  ScriptCommand command = Make(kind);
  command.file = std::move(file);
  command.cardName = std::move(card);
  return command;
}

TEST(ScriptCommand, GoodLines) {
  struct Case {
    const char* line;
    ScriptCommand expected;
  };
  const Case cases[] = {
      {"key up", Key(platform::VK_UP)},
      {"key soft2 3", Key(platform::VK_TSOFT2, 3)},
      {"  key   7  ", Key(platform::VK_0 + 7)},
      {"key hash 10000", Key(platform::VK_TPOUND, 10000)},
      {"key back\r", Key(platform::VK_TBACK)},
      {"type hello world", WithText(Kind::Type, u"hello world")},
      {"type  two spaces # not a comment ", WithText(Kind::Type, u" two spaces # not a comment ")},
      {"type Žluťoučký kůň", WithText(Kind::Type, u"Žluťoučký kůň")},
      {"type a\r", WithText(Kind::Type, u"a")},
      {"screen", Make(Kind::Screen)},
      {"screen  ", Make(Kind::Screen)},
      {"quit", Make(Kind::Quit)},
      {"shot out/main screen.png", WithFile(Kind::Shot, "out/main screen.png")},
      {"wait 0", Wait(0)},
      {"wait 250", Wait(250)},
      {"wait-for Done", WithText(Kind::WaitFor, u"Done", 10000)},
      {"wait-for Copy finished  2500", WithText(Kind::WaitFor, u"Copy finished", 2500)},
      {"wait-for \"Item 2\"", WithText(Kind::WaitFor, u"Item 2", 10000)},
      {"wait-for \" padded \" 40", WithText(Kind::WaitFor, u" padded ", 40)},
      {"wait-for 50%", WithText(Kind::WaitFor, u"50%", 10000)},
      {"card insert SD /tmp/card dir", WithFile(Kind::CardInsert, "/tmp/card dir", "SD")},
      {"card remove SD", WithFile(Kind::CardRemove, "", "SD")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    const auto command = ScriptCommand::ParseLine(c.line, 12, &error);
    ASSERT_TRUE(command) << error;
    EXPECT_EQ(command->line, 12);
    EXPECT_EQ(command->kind, c.expected.kind);
    EXPECT_EQ(command->key, c.expected.key);
    EXPECT_EQ(command->count, c.expected.count);
    EXPECT_EQ(command->text, c.expected.text);
    EXPECT_EQ(command->file, c.expected.file);
    EXPECT_EQ(command->cardName, c.expected.cardName);
    EXPECT_EQ(command->duration, c.expected.duration);
  }
}

TEST(ScriptCommand, SyntaxErrorsNameTheLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"press up", "unknown command \"press\""},
      {"Key up", "unknown command \"Key\""},
      {"key", "usage: key NAME [N]"},
      {"key UP", "unknown key \"UP\""},
      {"key 10", "unknown key \"10\""},
      {"key up 0", "key count"},
      {"key up -1", "key count"},
      {"key up 3x", "key count"},
      {"key up 10001", "key count"},
      {"key up 2 3", "usage: key NAME [N]"},
      {"type", "usage: type TEXT"},
      {"type \xC3(", "not UTF-8"},
      {"screen now", "screen takes nothing after it"},
      {"quit 0", "quit takes nothing after it"},
      {"shot", "usage: shot FILE.png"},
      {"shot picture.bmp", "ends in .png"},
      {"wait", "usage: wait MS"},
      {"wait soon", "wait takes milliseconds"},
      {"wait 1.5", "wait takes milliseconds"},
      {"wait 3600001", "wait takes milliseconds"},
      {"wait 1 2", "usage: wait MS"},
      {"wait-for", "usage: wait-for TEXT [MS]"},
      {"wait-for \"unclosed", "no closing \""},
      {"wait-for \"text\" soon", "only a timeout"},
      {"wait-for \"\" 10", "usage: wait-for TEXT [MS]"},
      {"wait-for done 0", "timeout of wait-for"},
      {"card", "usage: card insert NAME HOSTDIR | card remove NAME"},
      {"card eject SD", "usage: card insert"},
      {"card insert SD", "usage: card insert NAME HOSTDIR"},
      {"card remove", "usage: card remove NAME"},
      {"card remove SD extra", "usage: card remove NAME"},
      {"card insert a\\b /tmp", "one folder name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    EXPECT_FALSE(ScriptCommand::ParseLine(c.line, 7, &error));
    EXPECT_TRUE(error.starts_with("line 7: ")) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(ScriptCommand, ScriptStopsAtTheFirstErrorWithItsLineNumber) {
  std::istringstream in("# start\nkey up\n\nwait 10\nkey down x\nbogus\n");
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_FALSE(ScriptCommand::ParseScript(in, &commands, &error));
  EXPECT_TRUE(error.starts_with("line 5: ")) << error;
}

TEST(ScriptCommand, ScriptKeepsLineNumbersOfItsCommands) {
  std::istringstream in("# start\r\nkey up\r\n\r\nwait 10\r\nquit");
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ScriptCommand::ParseScript(in, &commands, &error)) << error;
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].line, 2);
  EXPECT_EQ(commands[1].line, 4);
  EXPECT_EQ(commands[2].line, 5);
  EXPECT_EQ(commands[2].kind, Kind::Quit);
}

}  // namespace
}  // namespace frontends_test
