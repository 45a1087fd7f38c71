#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frontends {

// Where the text screen goes in a terminal: a frame of the phone's proportions with the
// title bar as its first row and the soft keys as its last, the screen's other lines
// between them, and a line of key help below the frame. Pure arithmetic on text and
// sizes, so any terminal size can be tried without a terminal.
//
// Widths are display columns: combining marks take none, East Asian wide characters
// two, everything else one.
struct TtyLayout {
  enum class Style {
    Frame,  // box-drawing characters and the arrows that say more lines are hidden
    Bar,    // the title bar and the soft-key bar
    Text,   // the screen's lines
    Help,   // the key help
  };

  // Text placed at a terminal position; it never reaches past the terminal's edge.
  struct Row {
    int y = 0;
    int x = 0;
    std::u16string text;
    Style style = Style::Text;
    friend bool operator==(const Row&, const Row&) = default;
  };

  // The frame's outer size when the terminal has room: 40 columns of screen inside, and
  // as many rows as make 176 x 220 on cells twice as high as wide.
  static constexpr int kFrameColumns = 42;
  static constexpr int kFrameRows = 27;
  // Below this the frame would take more room than it is worth: the lines go bare.
  static constexpr int kMinFramedColumns = 12;
  static constexpr int kMinFramedRows = 5;
  // The help line shows only when the terminal has at least this many rows.
  static constexpr int kMinRowsForHelp = 8;

  // `lines` is the text screen: the title line first, the soft keys last. Lines wider
  // than the frame are wrapped; when there are more lines than rows, the last lines show
  // (the top window's), moved up as far as needed to keep the last focus mark (`>`) in
  // sight. An empty result for a terminal with no room at all.
  static std::vector<Row> Arrange(const std::vector<std::u16string>& lines, std::u16string_view help,
                                  int columns, int rows);

  // Display columns of a character (0, 1 or 2; control characters count as one, the
  // frontend shows them as '?') and of a text.
  static int CharWidth(char32_t c);
  static int Width(std::u16string_view text);
  // The longest start of `text` that fits in `columns`.
  static std::u16string Cut(std::u16string_view text, int columns);
};

}  // namespace frontends
