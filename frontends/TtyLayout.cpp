#include "frontends/TtyLayout.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace frontends {

namespace {

constexpr char16_t kTopLeft = u'\u250C', kTopRight = u'\u2510', kBottomLeft = u'\u2514',
                   kBottomRight = u'\u2518', kHorizontal = u'\u2500', kVertical = u'\u2502',
                   kMoreAbove = u'\u2191', kMoreBelow = u'\u2193';
constexpr std::u16string_view kWaitMark = u"[wait]";
constexpr std::u16string_view kSoftKeyGap = u"]   [";

// The code point at `*i` (a surrogate pair counts as one); moves `*i` past it.
char32_t Next(std::u16string_view text, std::size_t* i) {
  const char16_t c = text[(*i)++];
  if (c >= 0xD800 && c < 0xDC00 && *i < text.size() && text[*i] >= 0xDC00 && text[*i] < 0xE000) {
    const char16_t low = text[(*i)++];
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00);
  }
  return c;
}

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

std::u16string Spaces(int n) { return std::u16string(static_cast<std::size_t>(std::max(n, 0)), u' '); }

std::u16string PadTo(std::u16string text, int columns) {
  const int width = TtyLayout::Width(text);
  text += Spaces(columns - width);
  return text;
}

std::size_t LeadingSpaces(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  return first == std::u16string_view::npos ? text.size() : first;
}

// A line wider than `columns` goes on over further rows, broken after a word where one
// ends in time, each further row indented as the line is, so a tree row stays in its
// level.
std::vector<std::u16string> Wrap(std::u16string_view line, int columns) {
  if (columns <= 0) return {};
  if (TtyLayout::Width(line) <= columns) return {std::u16string(line)};
  const std::u16string indent = Spaces(std::min<int>(static_cast<int>(LeadingSpaces(line)), columns / 2));
  std::vector<std::u16string> rows;
  std::u16string_view rest = line;
  bool first = true;
  while (!rest.empty()) {
    const std::u16string prefix = first ? std::u16string() : indent;
    const int room = columns - TtyLayout::Width(prefix);
    if (TtyLayout::Width(rest) <= room) {
      rows.push_back(prefix + std::u16string(rest));
      break;
    }
    const std::u16string piece = TtyLayout::Cut(rest, room);
    std::size_t take = piece.size();
    const std::size_t space = piece.rfind(u' ');
    if (space != std::u16string::npos && space > LeadingSpaces(piece)) take = space;
    if (take == 0) {
      // Not even one character fits: skip it rather than loop.
      std::size_t i = 0;
      Next(rest, &i);
      take = i;
    }
    rows.push_back(prefix + std::u16string(rest.substr(0, take)));
    rest.remove_prefix(take);
    rest.remove_prefix(std::min(LeadingSpaces(rest), rest.size()));
    first = false;
  }
  return rows;
}

// The focused row of a dialog or tree starts with '>' after its indentation; the
// highlighted item of a menu with "|>".
bool HasFocusMark(std::u16string_view line) {
  line.remove_prefix(LeadingSpaces(line));
  return line.starts_with(u'>') || line.starts_with(u"|>");
}

// "== Title ==" with " [wait]" after it while the wait cursor shows.
std::pair<std::u16string, bool> SplitTitle(std::u16string_view line) {
  bool wait = false;
  if (line.ends_with(u" [wait]")) {
    wait = true;
    line.remove_suffix(7);
  }
  if (line.size() >= 6 && line.starts_with(u"== ") && line.ends_with(u" ==")) {
    line.remove_prefix(3);
    line.remove_suffix(3);
  }
  return {std::u16string(line), wait};
}

std::u16string TitleBar(std::u16string_view line, int columns) {
  const auto [title, wait] = SplitTitle(line);
  const int markWidth = wait ? static_cast<int>(kWaitMark.size()) + 1 : 0;
  const int room = std::max(columns - markWidth, 0);
  const std::u16string shown = TtyLayout::Cut(title, room);
  const int width = TtyLayout::Width(shown);
  std::u16string bar = Spaces((room - width) / 2) + shown;
  bar = PadTo(bar, room);
  if (wait && columns >= markWidth) bar += u" " + std::u16string(kWaitMark);
  return TtyLayout::Cut(PadTo(bar, columns), columns);
}

// "[left]   [right]" as a phone shows them: one key at each end of the bar.
std::u16string SoftKeyBar(std::u16string_view line, int columns) {
  const std::size_t gap = line.find(kSoftKeyGap);
  if (gap != std::u16string_view::npos) {
    const std::u16string_view left = line.substr(0, gap + 1);
    const std::u16string_view right = line.substr(gap + kSoftKeyGap.size() - 1);
    const int used = TtyLayout::Width(left) + TtyLayout::Width(right);
    if (used + 1 <= columns) return std::u16string(left) + Spaces(columns - used) + std::u16string(right);
  }
  return PadTo(TtyLayout::Cut(line, columns), columns);
}

}  // namespace

int TtyLayout::CharWidth(char32_t c) {
  if (InRange(c, 0x0300, 0x036F) || InRange(c, 0x1AB0, 0x1AFF) || InRange(c, 0x1DC0, 0x1DFF) ||
      InRange(c, 0x200B, 0x200F) || InRange(c, 0x20D0, 0x20FF) || InRange(c, 0xFE00, 0xFE0F) ||
      InRange(c, 0xFE20, 0xFE2F))
    return 0;
  if (InRange(c, 0x1100, 0x115F) || InRange(c, 0x2E80, 0x303E) || InRange(c, 0x3041, 0x33FF) ||
      InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xA000, 0xA4CF) ||
      InRange(c, 0xAC00, 0xD7A3) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFE30, 0xFE4F) ||
      InRange(c, 0xFF00, 0xFF60) || InRange(c, 0xFFE0, 0xFFE6) || InRange(c, 0x1F300, 0x1F64F) ||
      InRange(c, 0x1F900, 0x1F9FF) || InRange(c, 0x20000, 0x3FFFD))
    return 2;
  return 1;
}

int TtyLayout::Width(std::u16string_view text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) width += CharWidth(Next(text, &i));
  return width;
}

std::u16string TtyLayout::Cut(std::u16string_view text, int columns) {
  int width = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = i;
    width += CharWidth(Next(text, &next));
    if (width > columns) break;
    i = next;
  }
  return std::u16string(text.substr(0, i));
}

std::vector<TtyLayout::Row> TtyLayout::Arrange(const std::vector<std::u16string>& lines,
                                               std::u16string_view help, int columns, int rows) {
  std::vector<Row> placed;
  if (columns <= 0 || rows <= 0) return placed;

  const int helpRows = rows >= kMinRowsForHelp && !help.empty() ? 1 : 0;
  const int frameColumns = std::min(kFrameColumns, columns);
  const int frameRows = std::min(kFrameRows, rows - helpRows);
  const int border = frameColumns >= kMinFramedColumns && frameRows >= kMinFramedRows ? 1 : 0;
  const int left = (columns - frameColumns) / 2;
  const int top = (rows - frameRows - helpRows) / 2;
  const int innerColumns = frameColumns - 2 * border;
  const int innerRows = frameRows - 2 * border;
  const int innerLeft = left + border;
  const int innerTop = top + border;

  // The screen's middle lines, wrapped, with where the last focus mark is.
  std::vector<std::u16string> body;
  std::optional<std::size_t> focus;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    if (HasFocusMark(lines[i])) focus = body.size();
    for (std::u16string& row : Wrap(lines[i], innerColumns)) body.push_back(std::move(row));
  }
  const std::size_t bodyRows = static_cast<std::size_t>(std::max(innerRows - 2, 0));
  std::size_t first = body.size() > bodyRows ? body.size() - bodyRows : 0;
  if (focus && *focus < first) first = *focus;
  const std::size_t end = std::min(body.size(), first + bodyRows);

  if (innerRows >= 1 && !lines.empty())
    placed.push_back({innerTop, innerLeft, TitleBar(lines.front(), innerColumns), Style::Bar});
  for (std::size_t i = first; i < end; ++i)
    placed.push_back(
        {innerTop + 1 + static_cast<int>(i - first), innerLeft, Cut(body[i], innerColumns), Style::Text});
  if (innerRows >= 2 && lines.size() >= 2)
    placed.push_back(
        {innerTop + innerRows - 1, innerLeft, SoftKeyBar(lines.back(), innerColumns), Style::Bar});

  if (border) {
    const std::u16string rule(static_cast<std::size_t>(innerColumns), kHorizontal);
    placed.push_back({top, left, kTopLeft + rule + kTopRight, Style::Frame});
    for (int y = innerTop; y < innerTop + innerRows; ++y) {
      char16_t right = kVertical;
      if (y == innerTop + 1 && first > 0) right = kMoreAbove;
      if (y == innerTop + innerRows - 2 && end < body.size()) right = kMoreBelow;
      placed.push_back({y, left, std::u16string(1, kVertical), Style::Frame});
      placed.push_back({y, left + frameColumns - 1, std::u16string(1, right), Style::Frame});
    }
    placed.push_back({top + frameRows - 1, left, kBottomLeft + rule + kBottomRight, Style::Frame});
  }

  if (helpRows) {
    const std::u16string shown = Cut(help, columns);
    placed.push_back({top + frameRows, (columns - Width(shown)) / 2, shown, Style::Help});
  }
  return placed;
}

}  // namespace frontends
