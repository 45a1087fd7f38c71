#include "tools/RegText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tools {
namespace {

std::vector<std::uint8_t> Utf16(std::u16string_view text, bool terminator = true) {
  std::vector<std::uint8_t> data;
  for (const char16_t c : text) {
    data.push_back(static_cast<std::uint8_t>(c & 0xFF));
    data.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  if (terminator) data.insert(data.end(), {0, 0});
  return data;
}

RegText::Value MakeValue(std::u16string name, std::uint32_t type, std::vector<std::uint8_t> data) {
  RegText::Value value;
  value.name = std::move(name);
  value.type = type;
  value.data = std::move(data);
  return value;
}

struct FormatCase {
  const char* what;
  RegText::Value value;
  std::string line;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.what; }

class RegTextFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Each value is written as expected and reads back to the same name, type and bytes.
TEST_P(RegTextFormatTest, WritesTheLineAndReadsItBack) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(RegText::FormatValue(c.value), c.line);

  std::vector<RegText::Section> sections;
  std::string error;
  ASSERT_TRUE(RegText::Parse("REGEDIT4\n\n[HKEY_CURRENT_USER\\X]\n" + c.line + "\n", &sections, &error))
      << error;
  ASSERT_EQ(sections.size(), 1u);
  ASSERT_EQ(sections[0].values.size(), 1u);
  const RegText::Value& read = sections[0].values[0];
  EXPECT_EQ(read.name, c.value.name);
  EXPECT_EQ(read.remove, c.value.remove);
  EXPECT_EQ(read.type, c.value.type);
  EXPECT_EQ(read.data, c.value.data);
  EXPECT_EQ(read.line, 4);
}

RegText::Value Removal(std::u16string name) {
  RegText::Value value;
  value.name = std::move(name);
  value.remove = true;
  return value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RegTextFormatTest,
    ::testing::Values(
        FormatCase{"escapes", MakeValue(u"Say \"hi\"", 1, Utf16(u"C:\\dir\\\"x\"")),
                   R"("Say \"hi\""="C:\\dir\\\"x\"")"},
        FormatCase{"default", MakeValue(u"", 1, Utf16(u"shown")), R"(@="shown")"},
        FormatCase{"czech", MakeValue(u"Řádek", 1, Utf16(u"Žluťoučký kůň")), R"("Řádek"="Žluťoučký kůň")"},
        FormatCase{"empty string", MakeValue(u"E", 1, Utf16(u"")), R"("E"="")"},
        FormatCase{"dword", MakeValue(u"N", 4, {0x2A, 0, 0, 0}), R"("N"=dword:0000002a)"},
        FormatCase{"dword high", MakeValue(u"N", 4, {0x78, 0x56, 0x34, 0xF2}), R"("N"=dword:f2345678)"},
        FormatCase{"binary", MakeValue(u"B", 3, {0x01, 0x02, 0xFF}), R"("B"=hex:01,02,ff)"},
        FormatCase{"empty binary", MakeValue(u"B", 3, {}), R"("B"=hex:)"},
        FormatCase{"string without terminator", MakeValue(u"S", 1, Utf16(u"a", false)),
                   R"("S"=hex(1):61,00)"},
        FormatCase{"string with line break", MakeValue(u"S", 1, Utf16(u"a\nb")),
                   R"("S"=hex(1):61,00,0a,00,62,00,00,00)"},
        FormatCase{"string with inner NUL", MakeValue(u"S", 1, {'a', 0, 0, 0, 'b', 0, 0, 0}),
                   R"("S"=hex(1):61,00,00,00,62,00,00,00)"},
        FormatCase{"unpaired surrogate", MakeValue(u"S", 1, {0x00, 0xD8, 0, 0}), R"("S"=hex(1):00,d8,00,00)"},
        FormatCase{"short dword", MakeValue(u"D", 4, {1, 2, 3}), R"("D"=hex(4):01,02,03)"},
        FormatCase{"other type", MakeValue(u"M", 7, Utf16(u"a")), R"("M"=hex(7):61,00,00,00)"},
        FormatCase{"type eleven", MakeValue(u"Q", 11, {1}), R"("Q"=hex(b):01)"},
        FormatCase{"removal", Removal(u"Gone"), R"("Gone"=-)"},
        FormatCase{"default removal", Removal(u""), R"(@=-)"}));

TEST(RegTextTest, LongHexDataWrapsWithinEightyColumnsAndReadsBack) {
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 300; ++i) data.push_back(static_cast<std::uint8_t>(i * 7));
  const RegText::Value value = MakeValue(u"A rather long value name", 3, data);
  const std::string text = RegText::FormatValue(value);

  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 80u) << line;
    if (count > 0) {
      EXPECT_EQ(line.substr(0, 2), "  ");
    }
    ++count;
  }
  EXPECT_GT(count, 10);

  std::vector<RegText::Section> sections;
  std::string error;
  ASSERT_TRUE(RegText::Parse("REGEDIT4\n[HKCU\\X]\n" + text + "\n\"Next\"=dword:1\n", &sections, &error))
      << error;
  ASSERT_EQ(sections[0].values.size(), 2u);
  EXPECT_EQ(sections[0].values[0].data, data);
  EXPECT_EQ(sections[0].values[1].name, u"Next");
}

TEST(RegTextTest, FormatSectionWritesPathValuesAndABlankLine) {
  RegText::Section section;
  section.path = u"HKEY_CURRENT_USER\\Software\\Čeština";
  section.values.push_back(MakeValue(u"", 1, Utf16(u"x")));
  section.values.push_back(MakeValue(u"N", 4, {1, 0, 0, 0}));
  EXPECT_EQ(RegText::FormatSection(section),
            "[HKEY_CURRENT_USER\\Software\\Čeština]\n@=\"x\"\n\"N\"=dword:00000001\n\n");
  section.remove = true;
  section.values.clear();
  EXPECT_EQ(RegText::FormatSection(section).substr(0, 2), "[-");
}

TEST(RegTextTest, ReadsTheLooserFormsOfHandWrittenFiles) {
  const std::string text =
      "\xEF\xBB\xBF; exported by hand\r\n"
      "\r\n"
      "REGEDIT4\r\n"
      "   ; a comment after the header\n"
      "[HKCU\\Software\\A]\n"
      "\"Spaced\" = \"v\"\t\n"
      "\"Upper\"=DWORD:FF\n"
      "\"\"=\"default\"\n"
      "@=-\n"
      "\"Split\"=hex:01, 02 ,\\\n"
      "   03\n"
      "\n"
      "[-HKLM\\Old]\n"
      "[HKCR\\.zip]\n";
  std::vector<RegText::Section> sections;
  std::string error;
  ASSERT_TRUE(RegText::Parse(text, &sections, &error)) << error;
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].path, u"HKCU\\Software\\A");
  EXPECT_EQ(sections[0].line, 5);
  ASSERT_EQ(sections[0].values.size(), 5u);
  EXPECT_EQ(sections[0].values[0].data, Utf16(u"v"));
  EXPECT_EQ(sections[0].values[1].data, (std::vector<std::uint8_t>{0xFF, 0, 0, 0}));
  EXPECT_EQ(sections[0].values[2].name, u"");
  EXPECT_TRUE(sections[0].values[3].remove);
  EXPECT_EQ(sections[0].values[4].data, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(sections[1].remove);
  EXPECT_EQ(sections[1].path, u"HKLM\\Old");
  EXPECT_FALSE(sections[2].remove);
  EXPECT_TRUE(sections[2].values.empty());

  ASSERT_TRUE(RegText::Parse("Windows Registry Editor Version 5.00\n[HKCU\\B]\n", &sections, &error))
      << error;
  EXPECT_EQ(sections.size(), 1u);
}

struct SyntaxCase {
  std::string text;
  std::string error;
};

void PrintTo(const SyntaxCase& c, std::ostream* out) { *out << c.error; }

class RegTextSyntaxTest : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(RegTextSyntaxTest, ReportsTheLine) {
  std::vector<RegText::Section> sections;
  std::string error;
  EXPECT_FALSE(RegText::Parse(GetParam().text, &sections, &error));
  EXPECT_EQ(error.substr(0, GetParam().error.size()), GetParam().error) << error;
}

const std::string kKey = "REGEDIT4\n\n[HKCU\\X]\n";

INSTANTIATE_TEST_SUITE_P(
    Malformed, RegTextSyntaxTest,
    ::testing::Values(SyntaxCase{"", "line 1: expected the header line REGEDIT4"},
                      SyntaxCase{"\n; only a comment\n", "line 2: expected the header line"},
                      SyntaxCase{"REGEDIT5\n[HKCU\\X]\n", "line 1: expected the header line"},
                      SyntaxCase{"REGEDIT4\n\n\"A\"=\"x\"\n", "line 3: a value must follow a [key] line"},
                      SyntaxCase{"REGEDIT4\n[-HKCU\\X]\n\"A\"=\"x\"\n", "line 3: a value must follow"},
                      SyntaxCase{"REGEDIT4\n[HKCU\\X\n", "line 2: a key line must end with"},
                      SyntaxCase{"REGEDIT4\n[]\n", "line 2: the key name is missing"},
                      SyntaxCase{"REGEDIT4\n[-]\n", "line 2: the key name is missing"},
                      SyntaxCase{"REGEDIT4\nHKCU\\X\n", "line 2: expected a [key] line or a value line"},
                      SyntaxCase{kKey + "\"A\"\"x\"\n", "line 4: expected \"=\" after the value name"},
                      SyntaxCase{kKey + "\"A=\"x\"\n", "line 4: expected \"=\""},
                      SyntaxCase{kKey + "\"A\"=\"open\n", "line 4: the quoted text has no closing quote"},
                      SyntaxCase{kKey + "\"A\"=\"ends with \\\"\n", "line 4: the quoted text has no closing"},
                      SyntaxCase{kKey + "\"A\"=\"C:\\dir\"\n", "line 4: unknown escape \\d"},
                      SyntaxCase{kKey + "\"A\"=\"x\" y\n", "line 4: unexpected text after the closing quote"},
                      SyntaxCase{kKey + "\"A\"=dword:123456789\n", "line 4: dword: needs 1 to 8 hex digits"},
                      SyntaxCase{kKey + "\"A\"=dword:\n", "line 4: dword: needs"},
                      SyntaxCase{kKey + "\"A\"=dword:12g\n", "line 4: dword: needs"},
                      SyntaxCase{kKey + "\"A\"=hex:01,zz\n", "line 4: \"zz\" is not a hex byte"},
                      SyntaxCase{kKey + "\"A\"=hex:123\n", "line 4: \"123\" is not a hex byte"},
                      SyntaxCase{kKey + "\"A\"=hex:01,\n", "line 4: a hex byte is missing"},
                      SyntaxCase{kKey + "\"A\"=hex:01,,02\n", "line 4: \"\" is not a hex byte"},
                      SyntaxCase{kKey + "\"A\"=hex:01,\\\n  02,\\\n  0g\n",
                                 "line 6: \"0g\" is not a hex byte"},
                      SyntaxCase{kKey + "\"A\"=hex:01,\\\n", "line 4: the hex data continues past the end"},
                      SyntaxCase{kKey + "\"A\"=hex(z):01\n", "line 4: hex(N): needs a hex type number"},
                      SyntaxCase{kKey + "\"A\"=hex(1:01\n", "line 4: hex(N): needs"},
                      SyntaxCase{kKey + "\"A\"=hex 01\n", "line 4: expected \":\" after hex"},
                      SyntaxCase{kKey + "\"A\"=text\n", "line 4: expected \"text\", dword:"},
                      SyntaxCase{kKey + "@\n", "line 4: expected \"=\""}));

}  // namespace
}  // namespace tools
