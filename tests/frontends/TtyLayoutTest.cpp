#include "frontends/TtyLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"

namespace frontends_test {
namespace {

using frontends::TtyLayout;
using Row = TtyLayout::Row;
using Style = TtyLayout::Style;

std::vector<std::u16string> Lines(std::initializer_list<const char*> lines) {
  std::vector<std::u16string> result;
  for (const char* line : lines) result.push_back(platform::FromUtf8(line));
  return result;
}

// What a terminal of the given size shows after the rows are written, as UTF-8 lines
// without trailing blanks. Fails the test when a row reaches past the terminal or two
// rows write the same cell.
std::vector<std::string> Picture(const std::vector<Row>& rows, int columns, int height) {
  // A cell holds a character with its combining marks; the right half of a wide
  // character holds nothing.
  std::vector<std::vector<std::u16string>> cells(height, std::vector<std::u16string>(columns, u" "));
  std::vector<std::vector<bool>> written(height, std::vector<bool>(columns, false));
  for (const Row& row : rows) {
    EXPECT_GE(row.y, 0);
    EXPECT_LT(row.y, height);
    EXPECT_GE(row.x, 0);
    EXPECT_LE(row.x + TtyLayout::Width(row.text), columns) << platform::ToUtf8(row.text);
    if (row.y < 0 || row.y >= height || row.x < 0) continue;
    int x = row.x;
    for (std::size_t i = 0; i < row.text.size(); ++i) {
      std::u16string c(1, row.text[i]);
      char32_t code = row.text[i];
      if (code >= 0xD800 && code < 0xDC00 && i + 1 < row.text.size()) {
        c += row.text[++i];
        code = 0x10000 + ((code - 0xD800) << 10) + (row.text[i] - 0xDC00);
      }
      const int width = TtyLayout::CharWidth(code);
      if (width == 0) {
        if (x > row.x) cells[row.y][x - 1] += c;
        continue;
      }
      if (x + width > columns) break;
      for (int k = 0; k < width; ++k) {
        EXPECT_FALSE(written[row.y][x + k]) << "cell " << row.y << "," << x + k << " written twice";
        written[row.y][x + k] = true;
      }
      cells[row.y][x] = c;
      if (width == 2) cells[row.y][x + 1] = u"";
      x += width;
    }
  }
  std::vector<std::string> picture;
  for (const auto& line : cells) {
    std::u16string text;
    for (const auto& cell : line) text += cell;
    text.erase(text.find_last_not_of(u' ') + 1);
    picture.push_back(platform::ToUtf8(text));
  }
  return picture;
}

TEST(TtyLayout, ScreensInTerminalsOfEverySize) {
  struct Case {
    const char* what;
    std::vector<std::u16string> lines;
    const char16_t* help;
    int columns;
    int rows;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {"a frame as wide as the terminal, the soft keys at the ends of their bar",
       Lines({"== Ferrolind ==", "Stav: 0", "  > a.txt", "[Soubor]   [Editovat]"}),
       u"Keys: F1 F2",
       30,
       12,
       {"┌────────────────────────────┐", "│         Ferrolind          │", "│Stav: 0                     │",
        "│  > a.txt                   │", "│                            │", "│                            │",
        "│                            │", "│                            │", "│                            │",
        "│[Soubor]          [Editovat]│", "└────────────────────────────┘", "         Keys: F1 F2"}},
      {"more lines than rows: the open menu at the end shows, an arrow says more is above",
       Lines({"== Ferrolind == [wait]", "Stav", "  > a.txt", "  b.txt", "+------+", "|>Open |", "| Quit |",
              "+------+", "[Zpět]   []"}),
       u"help",
       24,
       10,
       {"┌──────────────────────┐", "│   Ferrolind    [wait]│", "│  b.txt               ↑",
        "│+------+              │", "│|>Open |              │", "│| Quit |              │",
        "│+------+              │", "│[Zpět]              []│", "└──────────────────────┘",
        "          help"}},
      {"more lines than rows, the focus near the top: it stays in sight, an arrow says more is below",
       Lines({"== T ==", ">a", " b", " c", " d", " e", " f", " g", "[]   []"}),
       u"help",
       24,
       10,
       {"┌──────────────────────┐", "│          T           │", "│>a                    │",
        "│ b                    │", "│ c                    │", "│ d                    │",
        "│ e                    ↓", "│[]                  []│", "└──────────────────────┘",
        "          help"}},
      {"long lines wrap after a word, or anywhere in a long word, keeping their indentation",
       Lines({"== M ==", "Soubor nelze otevřít teď.", "  - Dokumenty a obrázky",
              "Ferrolind_dlouhy_nazev_souboru.txt", "[OK]   []"}),
       u"h",
       20,
       11,
       {"┌──────────────────┐", "│        M         │", "│Soubor nelze      │", "│otevřít teď.      │",
        "│  - Dokumenty a   │", "│  obrázky         │", "│Ferrolind_dlouhy_n│", "│azev_souboru.txt  │",
        "│[OK]            []│", "└──────────────────┘", "         h"}},
      {"wide characters take two columns and are never cut in half; no room for help",
       Lines({"== 日本語のタイトル ==", "a語語語語語語", "[Ano]   [Ne]"}),
       u"help",
       14,
       6,
       {"┌────────────┐", "│日本語のタイ│", "│a語語語語語 │", "│語          │", "│[Ano]   [Ne]│",
        "└────────────┘"}},
      {"too small for a frame: the bare lines, the soft keys cut when both do not fit",
       Lines({"== Ferrolind ==", "Stav: 0 | 0", "> a", "[Soubor]   [Editovat]"}),
       u"help",
       10,
       4,
       {"Ferrolind", "0", "> a", "[Soubor]"}},
      {"one cell", Lines({"== Ferrolind ==", "x", "[A]   [B]"}), u"help", 1, 1, {"F"}},
      {"two rows: the title and the soft keys",
       Lines({"== Ab ==", "x", "[A]   [B]"}),
       u"help",
       9,
       2,
       {"   Ab", "[A]   [B]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto rows = TtyLayout::Arrange(c.lines, c.help, c.columns, c.rows);
    EXPECT_EQ(Picture(rows, c.columns, c.rows), c.picture);
  }
}

TEST(TtyLayout, ABigTerminalCentresAFrameOfThePhonesProportions) {
  const auto lines = Lines({"== Ferrolind ==", "x", "[A]   [B]"});
  const auto rows = TtyLayout::Arrange(lines, u"help", 100, 40);
  // 27 rows of frame and one of help in 40: six above.
  const int top = (40 - TtyLayout::kFrameRows - 1) / 2;
  const int left = (100 - TtyLayout::kFrameColumns) / 2;
  bool sawTop = false, sawBottom = false, sawHelp = false;
  for (const Row& row : rows) {
    if (row.style == Style::Frame && row.y == top) {
      sawTop = true;
      EXPECT_EQ(row.x, left);
      EXPECT_EQ(TtyLayout::Width(row.text), TtyLayout::kFrameColumns);
    }
    if (row.style == Style::Bar && row.text.starts_with(u"[A]")) {
      sawBottom = true;
      EXPECT_EQ(row.y, top + TtyLayout::kFrameRows - 2);
      EXPECT_EQ(row.x, left + 1);
    }
    if (row.style == Style::Help) {
      sawHelp = true;
      EXPECT_EQ(row.y, top + TtyLayout::kFrameRows);
    }
    EXPECT_GE(row.y, top);
    EXPECT_LE(row.y, top + TtyLayout::kFrameRows);
  }
  EXPECT_TRUE(sawTop && sawBottom && sawHelp);
}

// Whatever the size, nothing reaches past the terminal or overwrites itself, and the
// soft keys show whenever there are two rows for them.
TEST(TtyLayout, EverySizeFromNothingUpStaysInsideTheTerminal) {
  const auto lines =
      Lines({"== Ferrolind: dlouhý titulek okna == [wait]", "Stav: 0 | 0 | 0 | 0 | R- H- S- ROM-",
             " - My Documents", ">    *a.txt*", "     語語語語語語語語語語語語語語語語語語語語語語",
             "+-------------------+", "|>Otevřít         » |", "| Vlastnosti... 5   |",
             "+-------------------+", "[A]   [B]"});
  for (int columns = 0; columns <= 50; ++columns) {
    for (int rows = 0; rows <= 32; ++rows) {
      SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
      const auto placed = TtyLayout::Arrange(lines, u"help text", columns, rows);
      const auto picture = Picture(placed, columns, rows);
      if (columns >= 12 && rows >= 2) {
        bool softKeys = false;
        for (const auto& line : picture) softKeys = softKeys || line.find("[A]") != std::string::npos;
        EXPECT_TRUE(softKeys);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(TtyLayout, WidthsAndCuts) {
  EXPECT_EQ(TtyLayout::Width(u"Přejmenovat..."), 14);
  EXPECT_EQ(TtyLayout::Width(u"日本"), 4);
  EXPECT_EQ(TtyLayout::Width(u"e\u0301"), 1);  // a combining accent takes no column
  EXPECT_EQ(TtyLayout::Width(u"\U0001F600"), 2);
  EXPECT_EQ(TtyLayout::Cut(u"日本", 3), u"日");
  EXPECT_EQ(TtyLayout::Cut(u"e\u0301x", 1), u"e\u0301");
  EXPECT_EQ(TtyLayout::Cut(u"a\U0001F600", 2), u"a");  // never half a surrogate pair
  EXPECT_EQ(TtyLayout::Cut(u"abc", 0), u"");
}

}  // namespace
}  // namespace frontends_test
